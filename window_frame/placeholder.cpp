namespace bezelle_placeholder { int unused = 0; }
