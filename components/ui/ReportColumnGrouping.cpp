#include "components/ui/ReportColumnGrouping.h"

#include "components/database/DurationFormatter.h"
#include "components/database/ReferenceDate.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QLocale>

namespace ZelmorUI {

namespace {

using ZelmorDatabase::DurationFormatter;

QString translated(const char* text, const char* comment)
{
    return QCoreApplication::translate("ReportColumnGrouping", text, comment);
}

class DurationColumn final : public ReportColumn {
public:
    ReportColumnType type() const override { return ReportColumnType::duration; }
    QString title() const override
    {
        return translated("Duration", "Header of the report column with the time each row adds up to.");
    }
    int minWidth() const override { return 60; }
    int maxWidth() const override { return 140; }
    bool sortsDescendingFirst() const override { return true; }
    QString text(const ReportRowDescriptorWithHash&, double duration, const ReportContext&) const override
    {
        return DurationFormatter::format(DurationFormatter::Style::compact, duration);
    }
    SortKey sortKey(const ReportRowDescriptorWithHash&, double duration, const ReportContext&) const override
    {
        return duration;
    }
};

class ProjectColumn final : public ReportColumn {
public:
    ReportColumnType type() const override { return ReportColumnType::project; }
    QString title() const override
    {
        return translated("Project", "Header of the report column with each row's project.");
    }
    int minWidth() const override { return 80; }
    int maxWidth() const override { return 400; }
    QString text(const ReportRowDescriptorWithHash& row, double, const ReportContext& context) const override
    {
        return context.projectTitle(row.projectID());
    }
    SortKey sortKey(const ReportRowDescriptorWithHash& row, double,
                    const ReportContext& context) const override
    {
        return context.projectTitle(row.projectID());
    }
};

class TitleColumn final : public ReportColumn {
public:
    ReportColumnType type() const override { return ReportColumnType::title; }
    QString title() const override
    {
        return translated("Title", "Header of the report column with the title of each row's time entries "
                                   "or windows.");
    }
    int minWidth() const override { return 100; }
    int maxWidth() const override { return 1000; }
    QString text(const ReportRowDescriptorWithHash& row, double, const ReportContext&) const override
    {
        if (!row.title().isEmpty()) return row.title();
        return translated("(No Title)", "Report cell of a row of time entries that have no title.");
    }
    SortKey sortKey(const ReportRowDescriptorWithHash& row, double, const ReportContext&) const override
    {
        return row.title();
    }
};

class NotesColumn final : public ReportColumn {
public:
    ReportColumnType type() const override { return ReportColumnType::notes; }
    QString title() const override
    {
        return translated("Notes", "Header of the report column with the notes of each row's time entries.");
    }
    int minWidth() const override { return 80; }
    int maxWidth() const override { return 1000; }
    QString text(const ReportRowDescriptorWithHash& row, double, const ReportContext&) const override
    {
        return row.notes();
    }
    SortKey sortKey(const ReportRowDescriptorWithHash& row, double, const ReportContext&) const override
    {
        return row.notes();
    }
};

class TimespanColumn final : public ReportColumn {
public:
    ReportColumnType type() const override { return ReportColumnType::timespan; }
    QString title() const override
    {
        return translated("Time Span", "Header of the report column with the start and end of each row.");
    }
    int minWidth() const override { return 100; }
    int maxWidth() const override { return 300; }
    // "27/01/2027 09:00 – 10:30", or with both dates when it passes midnight.
    QString text(const ReportRowDescriptorWithHash& row, double, const ReportContext&) const override
    {
        const QLocale locale;
        const QDateTime start =
            ZelmorDatabase::dateTimeFromReferenceSeconds(row.timespan().start).toLocalTime();
        const QDateTime end = ZelmorDatabase::dateTimeFromReferenceSeconds(row.timespan().end).toLocalTime();
        const QString endText = start.date() == end.date() ? locale.toString(end.time(), QLocale::ShortFormat)
                                                           : locale.toString(end, QLocale::ShortFormat);
        return translated("%1 – %2",
                          "Report cell of a time span: %1 is its start (date and time), %2 its end.")
            .arg(locale.toString(start, QLocale::ShortFormat), endText);
    }
    SortKey sortKey(const ReportRowDescriptorWithHash& row, double, const ReportContext&) const override
    {
        return row.timespan().start;
    }
};

const QString columnsKey = QStringLiteral("columns");
const QString includedEntitiesKey = QStringLiteral("includedEntities");
const QString appActivitiesKey = QStringLiteral("appActivities");
const QString taskActivitiesKey = QStringLiteral("taskActivities");

} // namespace

QSet<ActivityType> ReportColumnGrouping::Settings::IncludedEntities::includedActivityTypes() const
{
    QSet<ActivityType> types;
    if (appActivities) types.insert(ActivityType::applicationActivity);
    if (taskActivities) types.insert(ActivityType::timeEntry);
    return types;
}

ReportColumnGrouping::Settings ReportColumnGrouping::Settings::defaultSettings()
{
    return {{ReportColumnType::duration, ReportColumnType::project, ReportColumnType::title}, {}};
}

QJsonObject ReportColumnGrouping::Settings::toJson() const
{
    QJsonArray names;
    for (const ReportColumnType type : allReportColumnTypes)
        if (columns.contains(type)) names.append(rawValue(type));
    return {{columnsKey, names},
            {includedEntitiesKey, QJsonObject{{appActivitiesKey, includedEntities.appActivities},
                                              {taskActivitiesKey, includedEntities.taskActivities}}}};
}

std::optional<ReportColumnGrouping::Settings>
ReportColumnGrouping::Settings::fromJson(const QJsonObject& object)
{
    const QJsonValue names = object.value(columnsKey);
    const QJsonValue entities = object.value(includedEntitiesKey);
    if (!names.isArray() || !entities.isObject()) return std::nullopt;
    const QJsonValue apps = entities.toObject().value(appActivitiesKey);
    const QJsonValue tasks = entities.toObject().value(taskActivitiesKey);
    if (!apps.isBool() || !tasks.isBool()) return std::nullopt;
    Settings settings{{}, {apps.toBool(), tasks.toBool()}};
    for (const QJsonValue& name : names.toArray()) {
        if (!name.isString()) return std::nullopt;
        if (const auto type = reportColumnTypeFromRawValue(name.toString())) settings.columns.insert(*type);
    }
    return settings;
}

ReportColumnGrouping::ReportColumnGrouping(Settings settings) : m_settings(std::move(settings))
{
    for (const ReportColumn* column : allColumns()) {
        if (!m_settings.columns.contains(column->type())) continue;
        m_columns.push_back(column);
        if (column->type() != ReportColumnType::duration)
            m_groupedBy |= ReportRowDescriptorWithHash::bit(column->type());
    }
}

QVariantMap ReportColumnGrouping::attributesForAnalyticsEvents() const
{
    QStringList shown;
    QVariantMap attributes;
    for (const ReportColumn* column : allColumns()) {
        const bool isShown = m_settings.columns.contains(column->type());
        if (isShown) shown.append(rawValue(column->type()));
        attributes.insert(QStringLiteral("column_") + rawValue(column->type()), isShown);
    }
    attributes.insert(QStringLiteral("columns"), shown.join(QLatin1Char(',')));
    attributes.insert(QStringLiteral("appActivitiesIncluded"), m_settings.includedEntities.appActivities);
    attributes.insert(QStringLiteral("taskActivitiesIncluded"), m_settings.includedEntities.taskActivities);
    return attributes;
}

const std::vector<const ReportColumn*>& ReportColumnGrouping::allColumns()
{
    static const DurationColumn duration;
    static const ProjectColumn project;
    static const TitleColumn title;
    static const NotesColumn notes;
    static const TimespanColumn timespan;
    // What a row is, left to right, and what it adds up to last.
    static const std::vector<const ReportColumn*> columns{&project, &title, &notes, &timespan, &duration};
    return columns;
}

const QHash<ReportColumnType, const ReportColumn*>& ReportColumnGrouping::allColumnsByType()
{
    static const QHash<ReportColumnType, const ReportColumn*> byType = [] {
        QHash<ReportColumnType, const ReportColumn*> map;
        for (const ReportColumn* column : allColumns())
            map.insert(column->type(), column);
        return map;
    }();
    return byType;
}

} // namespace ZelmorUI
