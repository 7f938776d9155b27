#pragma once

#include "components/database/BatchDeletable.h"

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

namespace ZelmorUI {

// Asks, modal for the window, whether to delete what is named, and deletes it in
// one undoable write when the user agrees. `done` (may be empty) learns whether
// anything was deleted.
void confirmDeletion(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QWidget* window,
                     std::vector<ZelmorDatabase::BatchDeletable> deletables,
                     std::function<void(bool deleted)> done = {});

} // namespace ZelmorUI
