namespace cadmora_core_placeholder { int unused = 0; }
