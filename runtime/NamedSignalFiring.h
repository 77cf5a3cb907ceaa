#pragma once

#include <string>

// Fires the framework's named signal of that name (a signal without
// arguments): its connected listeners run on this thread, in order, before the
// call returns. Nothing happens when no such signal exists.
HOV_INTERNAL void fireNamedSignal(std::string name);
