#pragma once

#include "components/database/AppActivity.h"
#include "components/database/Predicate.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ZelmorUI {

// The parts of a recorded activity that lists group by.

// The window title, else the document title; none when neither is set or the
// activity was private (its titles are not shown).
std::optional<QString> titleOf(const ZelmorDatabase::AppActivity& activity);
// A web page's host ("example.org", without a leading "www."), else a document's
// folder; none when the activity has neither or was private.
std::optional<QString> locationOf(const ZelmorDatabase::AppActivity& activity);
// The distinct lower-case words of at least three letters or digits in a text,
// in order of first appearance, without the ignored ones (compared lower-case).
QStringList keywordsOf(const QString& text, const QStringList& ignoredKeywords);

// Rules that match what a row groups by, for a drop of the row onto a project:
// the application, the exact title, a keyword anywhere in the title (letter case
// and accents ignored), the web site or the folder and what lies inside it.
ZelmorDatabase::Predicate applicationRule(const QString& identifier);
ZelmorDatabase::Predicate titleRule(const QString& title);
ZelmorDatabase::Predicate keywordRule(const QString& keyword);
ZelmorDatabase::Predicate locationRule(const QString& location);

} // namespace ZelmorUI
