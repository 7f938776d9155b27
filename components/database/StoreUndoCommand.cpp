#include "components/database/StoreUndoCommand.h"

#include "components/database/PotentiallyMutableDatabase.h"

namespace ZelmorDatabase {

StoreUndoCommand::StoreUndoCommand(std::weak_ptr<PotentiallyMutableDatabase> db, QByteArray changeset,
                                   const QString& text)
    : QUndoCommand(text), m_db(std::move(db)), m_changeset(std::move(changeset))
{
}

void StoreUndoCommand::undo()
{
    if (auto db = m_db.lock()) db->applyChangesetOrPresentError(m_changeset, true);
}

void StoreUndoCommand::redo()
{
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    if (auto db = m_db.lock()) db->applyChangesetOrPresentError(m_changeset, false);
}

} // namespace ZelmorDatabase
