#include "RegistryStore.h"

#include "system/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

RegistryStore::RegistryStore(Root root, Access access) : m_file(Registry::rootFile(root))
{
    if (access == Access::Read) {
        m_settings = std::make_unique<QSettings>(m_file, QSettings::IniFormat);
        return;
    }
    const QString shown = QDir::toNativeSeparators(m_file);
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder))
        throw RegistryError(QStringLiteral("No se puede crear la carpeta '%1' del registro.")
                                .arg(QDir::toNativeSeparators(folder)));
    // The lock QSettings itself takes on the file, so that no two programs
    // write it at once.
    m_lock = std::make_unique<QLockFile>(m_file + QStringLiteral(".lock"));
    if (!m_lock->tryLock(10000))
        throw RegistryError(m_lock->error() == QLockFile::LockFailedError
                                ? QStringLiteral("El registro '%1' está bloqueado por otro programa.").arg(shown)
                                : QStringLiteral("No se puede modificar el registro '%1': no se puede escribir en "
                                                 "su carpeta.")
                                      .arg(shown));
    m_scratch = std::make_unique<QTemporaryDir>();
    const QString copy = m_scratch->filePath(QStringLiteral("registry.ini"));
    if (!m_scratch->isValid())
        throw RegistryError(
            QStringLiteral("No se puede crear una carpeta temporal para modificar el registro '%1'.").arg(shown));
    if (QFileInfo::exists(m_file) && !QFile::copy(m_file, copy))
        throw RegistryError(QStringLiteral("No se puede leer el registro '%1'.").arg(shown));
    m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // A file not in the registry's format is never written over.
    if (m_settings->status() != QSettings::NoError)
        throw RegistryError(QStringLiteral("No se puede leer el registro '%1': su contenido no es válido.").arg(shown));
}

RegistryStore::~RegistryStore() = default;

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
        const QStringList groups = inGroup(*m_settings, group, [&] { return m_settings->childGroups(); });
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
        const QStringList groups = inGroup(*m_settings, group, [&] { return m_settings->childGroups(); });
        const auto found = findChild(groups, name);
        group = child(group, found ? *found : encode(name));
        if (!found)
            m_settings->setValue(child(group, kMarker), QString());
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
    const QStringList keys = inGroup(*m_settings, group, [&] { return m_settings->childKeys(); });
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
    for (const QString& g : inGroup(*m_settings, group, [&] { return m_settings->childGroups(); }))
        names << decode(g);
    return names;
}

QStringList RegistryStore::valueNames(const QString& group)
{
    QStringList names;
    for (const QString& k : inGroup(*m_settings, group, [&] { return m_settings->childKeys(); }))
        if (k != kMarker)
            names << decode(k);
    return names;
}

void RegistryStore::commit()
{
    if (!m_scratch)
        throw RegistryError(QStringLiteral("El registro '%1' se ha abierto solo para leerlo.").arg(m_file));
    // The private copy first, then checked by reading it again, so that
    // what goes to the file is all that was meant.
    m_settings->sync();
    const QString copy = m_settings->fileName();
    QSettings written(copy, QSettings::IniFormat);
    bool same = m_settings->status() == QSettings::NoError && written.status() == QSettings::NoError
        && written.allKeys() == m_settings->allKeys();
    for (const QString& key : m_settings->allKeys())
        same = same && written.value(key) == m_settings->value(key);
    QFile file(copy);
    if (!same || !file.open(QIODevice::ReadOnly))
        throw RegistryError(QStringLiteral("No se puede preparar la copia del registro '%1' en %2.")
                                .arg(QDir::toNativeSeparators(m_file), QDir::toNativeSeparators(m_scratch->path())));
    QString error;
    if (!plat::sys::writeFileDurably(m_file, file.readAll(), &error))
        throw RegistryError(error);
}

} // namespace plat::registry
