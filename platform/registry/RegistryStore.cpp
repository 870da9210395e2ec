#include "RegistryStore.h"

namespace plat::registry {

namespace {
const QString kMarker = QStringLiteral(".");

QString child(const QString& group, const QString& name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// Runs f inside group and leaves it again.
template <typename F>
auto inGroup(QSettings& s, const QString& group, F f)
{
    s.beginGroup(group);
    auto result = f();
    s.endGroup();
    return result;
}
} // namespace

RegistryStore::RegistryStore(Root root) : m_settings(Registry::rootFile(root), QSettings::IniFormat) {}

QStringList RegistryStore::splitPath(const QString& path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString RegistryStore::encode(const QString& name)
{
    if (name == kMarker)
        return QStringLiteral("%2E");
    if (name.isEmpty()) // the key's unnamed (default) value
        return QStringLiteral("%");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("%5C");
        else
            out += c;
    }
    return out;
}

QString RegistryStore::decode(const QString& stored)
{
    if (stored == QLatin1String("%2E"))
        return kMarker;
    if (stored == QLatin1String("%"))
        return QString();
    // Only the codes encode() writes are decoded; anything else stays as it is.
    QString out = stored;
    out.replace(QLatin1String("%2F"), QLatin1String("/"));
    out.replace(QLatin1String("%5C"), QLatin1String("\\"));
    out.replace(QLatin1String("%25"), QLatin1String("%"));
    return out;
}

bool RegistryStore::sameName(const QString& stored, const QString& name)
{
    return decode(stored).compare(name, Qt::CaseInsensitive) == 0;
}

std::optional<QString> RegistryStore::findChild(const QStringList& children, const QString& name)
{
    for (const QString& c : children)
        if (sameName(c, name))
            return c;
    return std::nullopt;
}

std::optional<QString> RegistryStore::findKey(const QStringList& names)
{
    QString group;
    for (const QString& name : names) {
        const QStringList groups = inGroup(m_settings, group, [&] { return m_settings.childGroups(); });
        const auto found = findChild(groups, name);
        if (!found)
            return std::nullopt;
        group = child(group, *found);
    }
    return group;
}

QString RegistryStore::createKey(const QStringList& names)
{
    QString group;
    for (const QString& name : names) {
        const QStringList groups = inGroup(m_settings, group, [&] { return m_settings.childGroups(); });
        const auto found = findChild(groups, name);
        group = child(group, found ? *found : encode(name));
        if (!found)
            m_settings.setValue(child(group, kMarker), QString());
    }
    return group;
}

QStringList RegistryStore::keyNames(const QString& group)
{
    QStringList names;
    for (const QString& stored : group.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        names << decode(stored);
    return names;
}

std::optional<QString> RegistryStore::findValue(const QString& group, const QString& name)
{
    const QStringList keys = inGroup(m_settings, group, [&] { return m_settings.childKeys(); });
    for (const QString& k : keys)
        if (k != kMarker && sameName(k, name))
            return child(group, k);
    return std::nullopt;
}

QString RegistryStore::newValueEntry(const QString& group, const QString& name)
{
    return child(group, encode(name));
}

QStringList RegistryStore::subKeys(const QString& group)
{
    QStringList names;
    for (const QString& g : inGroup(m_settings, group, [&] { return m_settings.childGroups(); }))
        names << decode(g);
    return names;
}

QStringList RegistryStore::valueNames(const QString& group)
{
    QStringList names;
    for (const QString& k : inGroup(m_settings, group, [&] { return m_settings.childKeys(); }))
        if (k != kMarker)
            names << decode(k);
    return names;
}

void RegistryStore::commit()
{
    m_settings.sync();
    if (m_settings.status() != QSettings::NoError)
        throw RegistryError(QStringLiteral("Cannot write the registry file %1").arg(m_settings.fileName()));
}

} // namespace plat::registry
