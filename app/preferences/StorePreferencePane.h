#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

#include <memory>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
}

// A pane whose settings live in the activity store; without a store it says
// that it needs one.
class StorePreferencePane : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    const std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase>& db() const { return m_db; }

    QString placeholderText() const override
    {
        return m_db ? PlaceholderPreferencePane::placeholderText() : storeMissingText();
    }

protected:
    explicit StorePreferencePane(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                 QObject* parent = nullptr)
        : PlaceholderPreferencePane(parent), m_db(std::move(db))
    {
    }

private:
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
};
