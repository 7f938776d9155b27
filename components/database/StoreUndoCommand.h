#pragma once

#include <QByteArray>
#include <QUndoCommand>

#include <memory>

namespace ZelmorDatabase {

class PotentiallyMutableDatabase;

// One committed mutation on the undo history: undo writes back the columns it
// changed, redo writes its values again. Rows that another writer changed in the
// meantime are left as they are, and the store reports them.
class StoreUndoCommand : public QUndoCommand {
public:
    StoreUndoCommand(std::weak_ptr<PotentiallyMutableDatabase> db, QByteArray changeset, const QString& text);

    void undo() override;
    void redo() override;

private:
    std::weak_ptr<PotentiallyMutableDatabase> m_db;
    QByteArray m_changeset;
    bool m_pushed = false; // the stack calls redo() on push: the change is already there
};

} // namespace ZelmorDatabase
