// Undo Delete as the main window does it, in a process of its own, so that
// a test can end it (tests/e2e/KillAt.cpp) at any step. Prints what it did:
// "restored N failed M".

#include "main_program/engine/LastDeletion.h"

#include <cstdio>

int main()
{
    dustrel::LastDeletionUndo undo;
    if (undo.Record().state != dustrel::LastDeletion::State::Read) {
        std::printf("nothing\n");
        return undo.Record().state == dustrel::LastDeletion::State::None ? 0 : 1;
    }
    const dustrel::UndoOutcome outcome = undo.Restore();
    std::printf("restored %zu failed %zu\n", outcome.restored, outcome.failed);
    return 0;
}
