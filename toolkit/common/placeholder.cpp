namespace lumetta_placeholder { int unused = 0; }
