#pragma once
// A row filter built from field, comparison and value, joined with && and ||. Values are
// bound as parameters when the filter becomes SQL; field names are looked up in the
// caller's definition and quoted, so no name or value can change the query.
//
//     auto f = dao::Filter::equals("[Name]", name) && dao::Filter::where("[ID]", dao::Compare::Greater, 0);
//     set.SetFilter(f);
//
// Text fields compare case-blind, as the project database always did.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace dao {

enum class Compare { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

// A field as the SQL needs it: quoted name, and whether it holds text.
struct FieldRef {
    QByteArray quoted;
    bool text = false;
};
// Looks up a field name (given without brackets); nullopt for an unknown field.
using FieldResolver = std::function<std::optional<FieldRef>(QStringView name)>;

class Filter {
public:
    Filter() = default;  // every row
    // field may be written with or without brackets ("[Name]" or "Name"). A null value
    // (invalid QVariant) with Equal / NotEqual tests for a missing value.
    static Filter where(QStringView field, Compare op, const QVariant& value);
    static Filter equals(QStringView field, const QVariant& value) { return where(field, Compare::Equal, value); }

    friend Filter operator&&(const Filter& a, const Filter& b) { return combine(a, b, true); }
    friend Filter operator||(const Filter& a, const Filter& b) { return combine(a, b, false); }

    bool isEmpty() const { return !m_node; }

    // The condition with one "?" per value, values in order. False, with the name in
    // *unknownField, when the resolver does not know a field. Empty filter: empty SQL.
    bool toSql(const FieldResolver& resolve, QByteArray* sql, QList<QVariant>* values,
               QString* unknownField = nullptr) const;

private:
    struct Node;
    static Filter combine(const Filter& a, const Filter& b, bool conjunction);
    static bool append(const Node& node, const FieldResolver& resolve, QByteArray* sql, QList<QVariant>* values,
                       QString* unknownField);
    std::shared_ptr<const Node> m_node;
};

// "Name" from "[Name]"; other names as they are.
QStringView stripBrackets(QStringView name);

}  // namespace dao
