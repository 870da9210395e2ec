#include "RegistryStore.h"

#include "system/files/FileOps.h"
#include "system/files/LockFile.h"
#include "system/files/RegularFile.h"
#include "system/Hourglass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace plat::registry {

namespace {
const QString kMarker = QStringLiteral(".");
// How long a write waits for another program's lock on the file.
constexpr int LockWaitMs = 10000;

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

namespace {
// The whole of a file, read only when it is a regular file: a pipe in its
// place must not hold the program up.
QByteArray contents(const QString& file, bool* ok, sys::Links links = sys::Links::Refuse, QString* why = nullptr)
{
    QByteArray bytes;
    const sys::FileError error = sys::readRegularFile(file, bytes, links);
    *ok = !error;
    if (why)
        *why = error.message;
    return bytes;
}

// A private copy, checked to the last write (flush() reports what close()
// would not); it need not outlast a crash, so it is not synced.
bool writeCopy(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    f.close();
    return QFileInfo(file).size() == bytes.size();
}
} // namespace

// Only the user's own registry may be a link (to a file kept with the
// user's other settings), read and written through; the machine's lies in
// the program folder.
RegistryStore::RegistryStore(Root root, Access access)
    : m_file(Registry::rootFile(root)), m_links(root == Root::CurrentUser ? sys::Links::Follow : sys::Links::Refuse)
{
    const QString shown = QDir::toNativeSeparators(m_file);
    if (access == Access::Write) {
        // What a link leads to is written as a file is: a pipe or a device
        // there is refused before anything is locked or read, naming both.
        if (m_links == sys::Links::Follow)
            if (const sys::FileError refused = sys::checkRegularName(m_file, sys::FileAction::Write, sys::Links::Follow))
                throw RegistryError(refused.message);
        const QString folder = QFileInfo(m_file).absolutePath();
        if (!QDir().mkpath(folder))
            throw RegistryError(QStringLiteral("No se puede crear la carpeta '%1' del registro.")
                                    .arg(QDir::toNativeSeparators(folder)));
        lock();
    }
    // The file is read from a private copy: QSettings keeps what it read of a
    // file by its name, and could take the file rewritten since for the one
    // it read.
    m_scratch = std::make_unique<QTemporaryDir>();
    const QString copy = m_scratch->filePath(QStringLiteral("registry.ini"));
    bool ok = m_scratch->isValid();
    QString why;
    if (ok && QFileInfo::exists(m_file)) {
        m_read = contents(m_file, &ok, m_links, &why);
        // The machine registry is read only where it stands, never through
        // a link: say so, rather than only that it is no regular file.
        if (!ok && m_links == sys::Links::Refuse && QFileInfo(m_file).isSymLink())
            why = QStringLiteral("No se puede leer el registro '%1': es un enlace simbólico, y el registro de la "
                                 "máquina no se lee a través de enlaces.")
                      .arg(shown);
        ok = ok && writeCopy(copy, *m_read);
    }
    if (!ok) {
        if (why.isEmpty())
            why = QStringLiteral("No se puede leer el registro '%1'.").arg(shown);
        if (access == Access::Write)
            throw RegistryError(why);
        // Read as empty, and known to be unreadable.
        m_unreadable = true;
        m_readError = why;
        m_settings = std::make_unique<QSettings>(m_scratch->filePath(QStringLiteral("vacio.ini")),
                                                 QSettings::IniFormat);
        return;
    }
    m_settings = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // A file not in the registry's format is never written over.
    if (access == Access::Write && m_settings->status() != QSettings::NoError)
        throw RegistryError(QStringLiteral("No se puede leer el registro '%1': su contenido no es válido.").arg(shown));
    m_writable = access == Access::Write;
}

// The file's lock, so that no two programs write it at once. A program that
// writes the registry holds it for moments, so one that holds it is waited
// for; the lock of a program that crashed holds nothing, and another
// machine's (a shared folder) only while it is recent.
void RegistryStore::lock()
{
    const QString shown = QDir::toNativeSeparators(m_file);
    m_lock = std::make_unique<sys::LockFile>(m_file + QStringLiteral(".lock"));
    m_lock->setOtherMachineStaleAfter(Registry::OtherMachineLockStaleMs);
    sys::LockFile::State state = m_lock->tryLock();
    if (state == sys::LockFile::State::HeldHere || state == sys::LockFile::State::OtherMachine) {
        // The window waits with it: the pointer says so.
        const sys::Hourglass busy;
        state = m_lock->tryLock(LockWaitMs);
    }
    switch (state) {
    case sys::LockFile::State::Held:
        return;
    case sys::LockFile::State::HeldHere:
        throw RegistryError(QStringLiteral("El registro '%1' está bloqueado por otro programa.").arg(shown));
    case sys::LockFile::State::OtherMachine:
        throw RegistryError(QStringLiteral("El registro '%1' está bloqueado desde el equipo %2, según '%3'. Vuelva a "
                                           "intentarlo cuando ese equipo lo libere, o pasados %4 segundos desde "
                                           "que dejó de usarlo.")
                                .arg(shown, m_lock->holder(), QDir::toNativeSeparators(m_lock->path()))
                                .arg(Registry::OtherMachineLockStaleMs / 1000));
    default:
        throw RegistryError(
            QStringLiteral("No se puede modificar el registro '%1': %2").arg(shown, m_lock->error().message));
    }
}

RegistryStore::~RegistryStore() = default;

QString RegistryStore::readError() const
{
    if (m_unreadable)
        return m_readError;
    if (m_settings->status() != QSettings::NoError)
        return QStringLiteral("No se puede leer el registro '%1': su contenido no es válido.")
            .arg(QDir::toNativeSeparators(m_file));
    return {};
}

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

void RegistryStore::setValue(const QString& group, const QString& name, const QString& data)
{
    const auto entry = findValue(group, name);
    m_settings->setValue(entry ? *entry : newValueEntry(group, name), data);
}

void RegistryStore::commit()
{
    if (!m_writable)
        throw RegistryError(QStringLiteral("El registro '%1' se ha abierto solo para leerlo.").arg(m_file));
    // The private copy first. What it holds is then read again, under another
    // name, by a QSettings of its own, so that what goes to the file is all
    // that was meant: QSettings reports success even when its last write to
    // disk failed.
    m_settings->sync();
    bool read = false;
    const QByteArray bytes = contents(m_settings->fileName(), &read, sys::Links::Follow);
    bool ok = m_settings->status() == QSettings::NoError && read;
    // Nothing changed: the file already holds these bytes.
    if (ok && m_read && bytes == *m_read)
        return;
    const QString check = m_scratch->filePath(QStringLiteral("comprobacion.ini"));
    ok = ok && writeCopy(check, bytes);
    if (ok) {
        const QSettings written(check, QSettings::IniFormat);
        ok = written.status() == QSettings::NoError && written.allKeys() == m_settings->allKeys();
        for (const QString& key : m_settings->allKeys())
            ok = ok && written.value(key) == m_settings->value(key);
    }
    if (!ok)
        throw RegistryError(QStringLiteral("No se puede modificar el registro '%1': su copia de trabajo en '%2' "
                                           "no se ha podido escribir entera; puede que su disco esté lleno.")
                                .arg(QDir::toNativeSeparators(m_file), QDir::toNativeSeparators(m_scratch->path())));
    // A lock whose renewal failed may have been taken over meanwhile: the
    // file is not written over what another program may be writing.
    if (const sys::FileError lost = m_lock ? m_lock->verify() : sys::FileError{})
        throw RegistryError(QStringLiteral("No se puede modificar el registro '%1': %2")
                                .arg(QDir::toNativeSeparators(m_file), lost.message));
    sys::FileError error;
    if (!plat::sys::writeFileDurably(m_file, bytes, &error, std::nullopt, m_links))
        throw RegistryError(error.message, error.inPlace);
}

} // namespace plat::registry
