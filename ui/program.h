// The desktop program's objects, made in start-up order: the state, the
// main window (the first window, so the main one), the types window (its
// creation fills its table) and the about window.
#pragma once

#include "core/program/state.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

namespace bitlayout::ui {

struct Program {
    ProgramState state;  // ValueBytes and RandomSeed for the whole run
    TForm1 Form1{state};
    TForm2 Form2{&Form1};
    TForm3 Form3{&Form1};

    Program() { Form1.setReferenceWindows(&Form2, &Form3); }
};

}  // namespace bitlayout::ui
