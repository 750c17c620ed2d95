/*
 * Builds row conditions as a tree of nodes that do not change once made, and turns the tree into
 * SQL text with its values. where() makes a leaf and combine() joins two trees by sharing them, so
 * copying or joining filters copies no nodes. toSql() walks the tree left to right through
 * append(), which adds text and values in the same step and so keeps the n-th "?" with the n-th
 * value.
 */
#include "Filter.h"

#include "CaseBlindCollation.h"

namespace dao {

struct Filter::Node {
    enum Kind { Leaf, And, Or } kind = Leaf;
    QString field;
    Compare op = Compare::Equal;
    QVariant value;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

QStringView stripBrackets(QStringView name)
{
    if (name.size() >= 2 && name.startsWith(u'[') && name.endsWith(u']'))
        return name.mid(1, name.size() - 2);
    return name;
}

Filter Filter::where(QStringView field, Compare op, const QVariant& value)
{
    auto node = std::make_shared<Node>();
    node->field = stripBrackets(field).toString();
    node->op = op;
    node->value = value;
    Filter f;
    f.m_node = std::move(node);
    return f;
}

Filter Filter::combine(const Filter& a, const Filter& b, bool conjunction)
{
    // An empty side drops out of both joins, so And and Or nodes have two children and append()
    // can follow them without a null test.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    auto node = std::make_shared<Node>();
    node->kind = conjunction ? Node::And : Node::Or;
    node->left = a.m_node;
    node->right = b.m_node;
    Filter f;
    f.m_node = std::move(node);
    return f;
}

bool Filter::toSql(const FieldResolver& resolve, QByteArray* sql, QList<QVariant>* values,
                   QString* unknownField) const
{
    // Only the text is cleared: values already in *values stay in front, and a failed lookup
    // leaves both partly filled.
    sql->clear();
    if (!m_node)
        return true;
    return append(*m_node, resolve, sql, values, unknownField);
}

bool Filter::append(const Node& node, const FieldResolver& resolve, QByteArray* sql, QList<QVariant>* values,
                    QString* unknownField)
{
    if (node.kind != Node::Leaf) {
        *sql += '(';
        if (!append(*node.left, resolve, sql, values, unknownField))
            return false;
        *sql += node.kind == Node::And ? " AND " : " OR ";
        if (!append(*node.right, resolve, sql, values, unknownField))
            return false;
        *sql += ')';
        return true;
    }
    const std::optional<FieldRef> field = resolve(node.field);
    if (!field) {
        if (unknownField)
            *unknownField = node.field;
        return false;
    }
    *sql += field->quoted;
    // SQL's "= NULL" matches no row, hence the IS forms, which bind no value.
    if (!node.value.isValid() && (node.op == Compare::Equal || node.op == Compare::NotEqual)) {
        *sql += node.op == Compare::Equal ? " IS NULL" : " IS NOT NULL";
        return true;
    }
    // Indexed by Compare, so the order must match the enum's.
    static const char* const ops[] = {" = ?", " <> ?", " < ?", " <= ?", " > ?", " >= ?"};
    *sql += ops[int(node.op)];
    if (field->text)
        *sql += QByteArray(" COLLATE ") + kCaseBlindCollation;
    values->append(node.value);
    return true;
}

}  // namespace dao
