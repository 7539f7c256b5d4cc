// Keeps the widget layer a real library while it has no modules yet.
namespace cadmora_ui_placeholder { int unused = 0; }
