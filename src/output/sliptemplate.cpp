/*
 * Turns slip and booklet templates to and from JSON and keeps them in a per-user store key, along
 * with the last-used template's name and the smallest comment font. Lengths are stored as whole
 * tenths of a millimetre. On reading, any size, gap, rectangle or field that is missing or out of
 * range falls back to the built-in template's value, so a damaged entry still gives a usable
 * template. load() drops nameless, unknown-kind and duplicate-named entries, puts the two
 * built-ins first, and appends the teacher's own templates in stored order.
 */
#include "sliptemplate.h"

#include "userstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace tav {

namespace {

const QString kStoreKey = QStringLiteral("Software\\Tavorin\\Slips");
const QString kTemplates = QStringLiteral("Templates");
const QString kLastUsed = QStringLiteral("LastUsed");
const QString kMinimumPointSize = QStringLiteral("MinimumPointSize");
constexpr int kDefaultMinimumPointSize = 8;

// Indexed by SlipTemplate::Field, so the order must follow the enum. These are the JSON keys of a
// booklet's fields; renaming one makes stored placements of that field unreadable, and fromJson
// then keeps the built-in's box.
const char *const kFieldKeys[SlipTemplate::FieldCount] = {"name", "number", "class", "teacher",
                                                          "date"};

// Lengths travel as whole tenths of a millimetre, so a value reads back exactly as entered.
int Tenths(qreal mm)
{
    // For example, 12.34 mm becomes 123.4, rounded to 123, and reads back as 12.3.
    return int(std::lround(mm * 10));
}

qreal FromTenths(const QJsonValue &value, qreal fallback)
{
    // Anything that is not a JSON number, including an entry that is absent, gives the fallback.
    return value.isDouble() ? value.toInt() / 10.0 : fallback;
}

QJsonArray RectJson(const QRectF &r)
{
    return {Tenths(r.x()), Tenths(r.y()), Tenths(r.width()), Tenths(r.height())};
}

QRectF RectFromJson(const QJsonValue &value, const QRectF &fallback)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return fallback;
    // A missing or non-numeric element becomes -1, which the check below rejects, so a rectangle
    // is taken whole or not at all; [200, 1500, 500, 80] reads as x 20, y 150, 50 × 8 mm.
    const QRectF r(FromTenths(a[0], -1), FromTenths(a[1], -1), FromTenths(a[2], -1),
                   FromTenths(a[3], -1));
    // A box may touch the paper's edge at x or y 0, but it needs a positive width and height.
    return r.x() >= 0 && r.y() >= 0 && r.width() > 0 && r.height() > 0 ? r : fallback;
}

bool SizeUsable(const QSizeF &size)
{
    // Each side must lie between 10 and 1000 mm; a size read from a missing array is 0 × 0 and
    // fails here, so the default stays.
    return size.width() >= 10 && size.height() >= 10 && size.width() <= 1000 &&
           size.height() <= 1000;
}

} // namespace

QString SlipTemplate::fieldTitle(Field field)
{
    switch (field) {
    case Name:
        return QStringLiteral("姓名");
    case Number:
        return QStringLiteral("学号");
    case ClassName:
        return QStringLiteral("班级");
    case Teacher:
        return QStringLiteral("班主任");
    case Date:
        return QStringLiteral("日期");
    case FieldCount:
        break;
    }
    // Reached for FieldCount or a value outside the enum.
    return QString();
}

SlipTemplate BuiltInSlips()
{
    // Everything but the name and kind comes from the struct's defaults: 160 × 60 mm slips, a 5 mm
    // gap, cut lines and the name in the corner.
    SlipTemplate t;
    t.name = QStringLiteral("评语条");
    t.kind = SlipTemplate::Kind::Slips;
    return t;
}

SlipTemplate BuiltInBooklet()
{
    SlipTemplate t;
    t.name = QStringLiteral("报告册套打");
    t.kind = SlipTemplate::Kind::Booklet;
    t.paper = QSizeF(210, 297);
    t.commentBox = QRectF(20, 150, 170, 80);
    // Only the name is shown by default; the other four fields have boxes ready but hidden.
    t.fields[SlipTemplate::Name] = {true, QRectF(40, 40, 50, 8)};
    t.fields[SlipTemplate::Number] = {false, QRectF(130, 40, 30, 8)};
    t.fields[SlipTemplate::ClassName] = {false, QRectF(40, 52, 50, 8)};
    t.fields[SlipTemplate::Teacher] = {false, QRectF(100, 235, 50, 8)};
    t.fields[SlipTemplate::Date] = {false, QRectF(150, 235, 40, 8)};
    return t;
}

bool IsBuiltInTemplate(const QString &name)
{
    // Compares names only, so any template carrying a built-in's name counts as built in.
    return name == BuiltInSlips().name || name == BuiltInBooklet().name;
}

QList<NamedPaper> BookletPapers()
{
    // Portrait width × height in millimetres.
    return {{QStringLiteral("A4"), {210, 297}},
            {QStringLiteral("A5"), {148, 210}},
            {QStringLiteral("B5"), {176, 250}},
            {QStringLiteral("16开"), {184, 260}}};
}

qreal RoundToTenth(qreal mm)
{
    // For example, 3.16 becomes 31.6, rounds to 32, and comes back as 3.2.
    return Tenths(mm) / 10.0;
}

namespace SlipTemplates {

QJsonObject toJson(const SlipTemplate &t)
{
    QJsonObject o;
    o[QStringLiteral("name")] = t.name;
    // Only the members of the template's own kind are written; the other kind's members come back
    // as the built-in's on reading.
    if (t.kind == SlipTemplate::Kind::Slips) {
        o[QStringLiteral("kind")] = QStringLiteral("slips");
        o[QStringLiteral("slip")] = QJsonArray{Tenths(t.slip.width()), Tenths(t.slip.height())};
        o[QStringLiteral("gap")] = Tenths(t.gap);
        o[QStringLiteral("cutLines")] = t.cutLines;
        o[QStringLiteral("nameInCorner")] = t.nameInCorner;
    } else {
        o[QStringLiteral("kind")] = QStringLiteral("booklet");
        o[QStringLiteral("paper")] = QJsonArray{Tenths(t.paper.width()), Tenths(t.paper.height())};
        o[QStringLiteral("comment")] = RectJson(t.commentBox);
        QJsonObject fields;
        for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
            QJsonArray placed = RectJson(t.fields[f].box);
            // A field is stored as [shown, x, y, width, height], the five entries fromJson checks
            // for.
            placed.prepend(t.fields[f].shown);
            fields[QLatin1String(kFieldKeys[f])] = placed;
        }
        o[QStringLiteral("fields")] = fields;
    }
    return o;
}

std::optional<SlipTemplate> fromJson(const QJsonObject &o)
{
    const QString name = o.value(QStringLiteral("name")).toString().trimmed();
    const QString kind = o.value(QStringLiteral("kind")).toString();
    // A name of only spaces is trimmed to empty and rejected like a missing one.
    if (name.isEmpty())
        return std::nullopt;
    if (kind == QStringLiteral("slips")) {
        SlipTemplate t = BuiltInSlips();
        t.name = name;
        const QJsonArray slip = o.value(QStringLiteral("slip")).toArray();
        const QSizeF size(FromTenths(slip.at(0), 0), FromTenths(slip.at(1), 0));
        if (SizeUsable(size))
            t.slip = size;
        // Clamped to 0–50 mm; a missing gap keeps the 5 mm default.
        t.gap = qBound<qreal>(0, FromTenths(o.value(QStringLiteral("gap")), t.gap), 50);
        // A value that is not a boolean keeps the default.
        t.cutLines = o.value(QStringLiteral("cutLines")).toBool(t.cutLines);
        t.nameInCorner = o.value(QStringLiteral("nameInCorner")).toBool(t.nameInCorner);
        return t;
    }
    if (kind == QStringLiteral("booklet")) {
        SlipTemplate t = BuiltInBooklet();
        t.name = name;
        const QJsonArray paper = o.value(QStringLiteral("paper")).toArray();
        const QSizeF size(FromTenths(paper.at(0), 0), FromTenths(paper.at(1), 0));
        if (SizeUsable(size))
            t.paper = size;
        t.commentBox = RectFromJson(o.value(QStringLiteral("comment")), t.commentBox);
        const QJsonObject fields = o.value(QStringLiteral("fields")).toObject();
        for (int f = 0; f < SlipTemplate::FieldCount; ++f) {
            QJsonArray placed = fields.value(QLatin1String(kFieldKeys[f])).toArray();
            // An entry of any other length is skipped whole, keeping the built-in's shown flag and
            // box.
            if (placed.size() != 5)
                continue;
            // Taking the flag out leaves the four lengths RectFromJson expects; the flag is set
            // here before the box is checked.
            t.fields[f].shown = placed.takeAt(0).toBool();
            t.fields[f].box = RectFromJson(placed, t.fields[f].box);
        }
        return t;
    }
    return std::nullopt;
}

QList<SlipTemplate> load()
{
    QList<SlipTemplate> stored;
    {
        UserStoreKey key(kStoreKey, false);
        // Without the key or a text value, nothing is stored, and only the built-ins come back.
        if (key.isOpen() && key.valueType(kTemplates) == UserStoreKey::Type::Text) {
            // Text that is not a JSON array reads as an empty array.
            const QJsonArray array =
                QJsonDocument::fromJson(key.textValue(kTemplates).toUtf8()).array();
            for (const QJsonValue &value : array) {
                const std::optional<SlipTemplate> t = fromJson(value.toObject());
                // The first entry with a name wins; later ones with the same name are dropped.
                const bool taken =
                    t && std::any_of(stored.cbegin(), stored.cend(),
                                     [&t](const SlipTemplate &s) { return s.name == t->name; });
                if (t && !taken)
                    stored.append(*t);
            }
        }
    }
    QList<SlipTemplate> result;
    // The built-ins always come first, the slips before the booklet.
    for (const SlipTemplate &builtIn : {BuiltInSlips(), BuiltInBooklet()}) {
        const auto it = std::find_if(stored.begin(), stored.end(),
                                     [&builtIn](const auto &s) { return s.name == builtIn.name; });
        // A built-in keeps its kind whatever the store says.
        if (it != stored.end() && it->kind == builtIn.kind)
            result.append(*it);
        else
            result.append(builtIn);
        // A stored entry with a built-in's name is removed even when its kind did not match, so
        // the name never appears twice.
        if (it != stored.end())
            stored.erase(it);
    }
    return result + stored;
}

void save(const QList<SlipTemplate> &templates)
{
    QJsonArray array;
    for (const SlipTemplate &t : templates)
        array.append(toJson(t));
    UserStoreKey key(kStoreKey, true);
    // Each save writes the whole list as one compact JSON text value.
    key.writeText(kTemplates,
                  QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

QString lastUsed()
{
    UserStoreKey key(kStoreKey, false);
    // Empty when nothing was stored.
    return key.isOpen() && key.valueType(kLastUsed) == UserStoreKey::Type::Text
               ? key.textValue(kLastUsed)
               : QString();
}

void setLastUsed(const QString &name)
{
    UserStoreKey key(kStoreKey, true);
    key.writeText(kLastUsed, name);
}

int minimumPointSize()
{
    UserStoreKey key(kStoreKey, false);
    if (!key.isOpen())
        return kDefaultMinimumPointSize;
    const int points = ReadRegistryInteger(key, kMinimumPointSize, kDefaultMinimumPointSize, true);
    // A stored value outside 4–30 points gives the default of 8.
    return points >= 4 && points <= 30 ? points : kDefaultMinimumPointSize;
}

void setMinimumPointSize(int points)
{
    UserStoreKey key(kStoreKey, true);
    // Written as given; the range is checked only when it is read.
    key.writeInteger(kMinimumPointSize, points);
}

} // namespace SlipTemplates

} // namespace tav
