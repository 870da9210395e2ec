// The file service as a device for writers that hand it a few bytes at a
// time: what they write reaches the file whole and in order, in few real
// writes, and a real write that fails fails the file, which then leaves
// its target as it was.

#include "system/files/AtomicFile.h"
#include "system/files/FileFaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <vector>

using namespace plat::sys;

namespace {

constexpr qint64 Bloque = AtomicFileDevice::BufferSize;

// A run of writes of one size.
struct Tramo {
    int veces;
    qint64 tamano;
};

QByteArray datos(qint64 tamano, int semilla)
{
    QByteArray d(tamano, Qt::Uninitialized);
    for (qint64 i = 0; i < tamano; ++i)
        d[i] = char((semilla * 31 + i) % 251);
    return d;
}

class AtomicFileDeviceTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString destino() const { return dir.filePath("informe.pdf"); }

    QByteArray leer() const
    {
        QFile f(destino());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ninguno>");
    }
    QStringList entradas() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// Each real write of the file's data passes the fault hook once: counted
// there. A PDF's writer hands over about 120 bytes at a time.
TEST_F(AtomicFileDeviceTest, SmallWritesReachTheFileWholeInFewRealWrites)
{
    const struct {
        const char* caso;
        std::vector<Tramo> tramos;
        int escrituras;   // real writes
    } casos[] = {
        // A block holds 546 of them: 17 blocks and the rest at the commit.
        {"como un PDF", {{9600, 120}}, 18},
        {"una grande", {{1, 3 * Bloque + 7}}, 1},
        {"pequeñas, una grande, pequeñas", {{100, 120}, {1, Bloque}, {100, 120}}, 3},
        {"justo un bloque", {{64, 1024}, {1, 1}}, 2},
        {"nada", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(destino());
        int escrituras = 0;
        FileFaultGuard contar([&](FileStep paso, const QString& archivo) {
            escrituras += paso == FileStep::Write && archivo == destino();
            return 0;
        });
        QByteArray esperado;
        AtomicFileDevice archivo(destino());
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        int semilla = 0;
        for (const Tramo& t : c.tramos)
            for (int i = 0; i < t.veces; ++i) {
                const QByteArray d = datos(t.tamano, ++semilla);
                ASSERT_EQ(archivo.write(d), d.size());
                esperado += d;
            }
        ASSERT_TRUE(archivo.commit()) << archivo.error().message.toStdString();
        EXPECT_EQ(leer(), esperado) << "every byte, in order";
        EXPECT_EQ(escrituras, c.escrituras);
        EXPECT_EQ(entradas(), QStringList{"informe.pdf"});
    }
}

// A real write that fails, whether while the writer goes on or when the
// last bytes gathered are written at the commit: the write then and every
// later one fail, the commit says why, and the earlier file stays.
TEST_F(AtomicFileDeviceTest, ARealWriteThatFailsLeavesTheTargetAsItWas)
{
    const struct {
        const char* caso;
        int veces;          // writes of 120 bytes
        int fallaEn;        // the real write that fails
        bool fallaAlFinal;  // only the commit finds it
    } casos[] = {
        {"mientras se escribe", 2000, 2, false},
        {"en el último bloque", 300, 1, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            QFile f(destino());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("antes");
        }
        int escrituras = 0;
        FileFaultGuard fallo([&](FileStep paso, const QString& archivo) {
            if (paso != FileStep::Write || archivo != destino())
                return 0;
            return ++escrituras == c.fallaEn ? ENOSPC : 0;
        });
        AtomicFileDevice archivo(destino());
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        int fallidas = 0;
        for (int i = 0; i < c.veces; ++i)
            fallidas += archivo.write(datos(120, i)) < 0;
        EXPECT_EQ(fallidas > 0, !c.fallaAlFinal);
        if (!c.fallaAlFinal) {
            EXPECT_LT(archivo.write("x", 1), 0) << "a failed file takes nothing more";
        }
        EXPECT_FALSE(archivo.commit());
        EXPECT_EQ(escrituras, c.fallaEn) << "nothing is written after the failure";
        EXPECT_EQ(archivo.error().message, "No se puede escribir '" + destino() + "': el disco está lleno.");
        EXPECT_EQ(leer(), "antes");
        EXPECT_EQ(entradas(), QStringList{"informe.pdf"}) << "no temporary file is left";
    }
}

} // namespace
