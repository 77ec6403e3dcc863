#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>

class QJsonObject;

namespace tav {

// How a class's comments are laid on paper: slips to cut out and glue into the school's
// report booklet, or one student per sheet printed straight onto the booklet's page. Sizes are
// millimetres with one decimal.
struct SlipTemplate
{
    enum class Kind
    {
        Slips,
        Booklet
    };
    enum Field
    {
        Name,
        Number,
        ClassName,
        Teacher,
        Date,
        FieldCount
    };
    struct Placed
    {
        bool shown = false;
        QRectF box; // from the paper's top-left corner
        bool operator==(const Placed &) const = default;
    };

    QString name;
    Kind kind = Kind::Slips;

    // Slips go on A4, as many as fit within the outputs' margins.
    QSizeF slip{160, 60};
    qreal gap = 5;
    bool cutLines = true;
    bool nameInCorner = true;

    // A booklet page: the paper it is printed on and the boxes on it.
    QSizeF paper{210, 297};
    QRectF commentBox{20, 150, 170, 80};
    std::array<Placed, FieldCount> fields;

    bool operator==(const SlipTemplate &) const = default;

    // The field as the teacher reads it in the dialog and on the test page.
    static QString fieldTitle(Field field);
};

// The built-in templates: always there, never deleted nor renamed.
SlipTemplate BuiltInSlips();
SlipTemplate BuiltInBooklet();
bool IsBuiltInTemplate(const QString &name);

// The paper sizes a booklet page offers by name; anything else is a custom size.
struct NamedPaper
{
    QString name;
    QSizeF size;
};
QList<NamedPaper> BookletPapers();

// A length as the teacher enters it: millimetres with one decimal.
qreal RoundToTenth(qreal mm);

// The templates kept in the per-user store by name.
namespace SlipTemplates {

// The built-ins first (with the teacher's changes to them), then the teacher's own.
QList<SlipTemplate> load();
// Keeps the whole list; a list without a built-in gets it back on the next load.
void save(const QList<SlipTemplate> &templates);

QString lastUsed();
void setLastUsed(const QString &name);

// The smallest comment font a comment is shrunk to, in points.
int minimumPointSize();
void setMinimumPointSize(int points);

QJsonObject toJson(const SlipTemplate &t);
std::optional<SlipTemplate> fromJson(const QJsonObject &object);

} // namespace SlipTemplates

} // namespace tav
