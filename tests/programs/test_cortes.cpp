// An import or an export stopped half way, as a kill or a power cut stops it:
// the program's own import or export is killed at its N-th write into the
// folder it writes (the import folder, the export's destination), then Brumel
// is started again and the import or export done once more. No file of the
// program's temporary names is left, every file of the teacher's beside them
// is as it was (one named like a bare temporary, "<name>.abc123", and a link
// with the program's temporary name to a file elsewhere among them), and
// every database passes SQLite's quick_check.

#include "ProgramasPrueba.h"

#include "BloqueosPrueba.h"

#include "fixtures/Publication.h"
#include "fixtures/TransportFiles.h"

#include "compression/Compression.h"
#include "db/Database.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using namespace pruebas;

struct Corte {
    const char* nombre;
    bool exportacion;     // the export into its destination; else the import into BdImport
    int escritura;        // the write the program is killed at, from 1
    const char* archivo;  // only writes into this file count; none: every file of the folder
    const char* dejado;   // what the cut leaves in the folder: a name matching this
};

// The file service writes a copy in 64 KiB pieces: the second write is in
// the middle of the copy. SQLite's first write into the import's copy, once
// it has its name, comes after the copy's journal is on the disk.
const Corte Cortes[] = {
    {"ImportKilledAtItsFirstWrite", false, 1, nullptr, R"(^PUB1\.mdb\.brumel-[a-z0-9]{6}\.tmp$)"},
    {"ImportKilledMidCopy", false, 2, nullptr, R"(^PUB1\.mdb\.brumel-[a-z0-9]{6}\.tmp$)"},
    {"ImportKilledOnceItsCopyIsInPlace", false, 1, "PUB1.mdb", R"(^PUB1\.mdb-journal$)"},
    {"ExportKilledAtItsFirstWrite", true, 1, nullptr, R"(^PUB2\.mdb\.brumel-[a-z0-9]{6}\.tmp$)"},
    {"ExportKilledMidFile", true, 3, nullptr, R"(^PUB2\.mdb\.brumel-[a-z0-9]{6}\.tmp$)"},
};

void PrintTo(const Corte& c, std::ostream* os) { *os << c.nombre; }

const QRegularExpression NombreTemporal(R"(\.brumel-[a-z0-9]{6}\.tmp$)");

// Rows of data that compress to nothing smaller: a publication whose file
// takes several writes.
const QStringList Relleno = {QStringLiteral("CREATE TABLE Relleno (Datos BLOB)"),
                             QStringLiteral("INSERT INTO Relleno VALUES (randomblob(300000))")};

QString comprobacion(const QString& base)
{
    plat::db::Connection c;
    c.setDataSource(base);
    c.open();
    return c.execute(QStringLiteral("PRAGMA quick_check")).value(0).toString();
}

qint64 relleno(const QString& base)
{
    plat::db::Connection c;
    c.setDataSource(base);
    c.open();
    return c.execute(QStringLiteral("SELECT SUM(LENGTH(Datos)) FROM Relleno")).value(0).toLongLong();
}

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no está>");
}

class PublicacionCortadaTest : public ProgramasTest, public ::testing::WithParamInterface<Corte> {
protected:
    // The program's import or export, killed at the write set (if any).
    // Returns how it ended, and what it said.
    struct Fin {
        bool matado = false;
        int codigo = -1;
        QString salida;
    };
    Fin publicacion(const QString& programa, const QString& argumento, const Corte* corte = nullptr)
    {
        const Corte& c = GetParam();
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (corte) {
            entorno.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORTE_ESCRITURA));
            entorno.insert(QStringLiteral("CORTE_CARPETA"), QFileInfo(carpetaEscrita(programa)).canonicalFilePath());
            entorno.insert(QStringLiteral("CORTE_ESCRITURA"), QString::number(corte->escritura));
            if (corte->archivo)
                entorno.insert(QStringLiteral("CORTE_ARCHIVO"), QString::fromUtf8(corte->archivo));
        }
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(BRUMEL_PUBLICACION),
                {programa, QLatin1String(c.exportacion ? "exportar" : "importar"), argumento});
        Fin fin;
        if (!p.waitForFinished(60000)) {
            ADD_FAILURE() << "the import or export did not end";
            return fin;
        }
        fin.matado = p.exitStatus() == QProcess::CrashExit;
        fin.codigo = p.exitCode();
        fin.salida = QString::fromUtf8(p.readAll());
        return fin;
    }

    // The folder the case writes into: the destination of the export, or
    // the import folder.
    QString carpetaEscrita(const QString& programa) const
    {
        return GetParam().exportacion ? ruta(QStringLiteral("memoria")) : QDir(programa).filePath(QStringLiteral("BdImport"));
    }

    // Brumel started as the teacher starts it again, and closed.
    void reiniciarBrumel(const QString& programa)
    {
        iniciar(QDir(programa).filePath(QStringLiteral("Brumel")));
        const auto principal = esperarVentana(TituloBrumel, {TituloBrumel});
        ASSERT_TRUE(principal);
        pantalla->cerrar(principal->id);
        esperarFin({TituloBrumel});
    }

    // Regular files of a folder that carry the program's temporary names.
    static std::string temporales(const QString& carpeta)
    {
        QStringList nombres;
        for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (!f.isSymLink() && NombreTemporal.match(f.fileName()).hasMatch())
                nombres << f.fileName();
        return nombres.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_P(PublicacionCortadaTest, NothingOfTheProgramsIsLeftAndNothingOfTheTeachersIsLost)
{
    const Corte& c = GetParam();
    const QString programa = carpetaPrograma();
    ASSERT_FALSE(HasFatalFailure());
    const QString escrita = carpetaEscrita(programa);
    ASSERT_TRUE(QDir().mkpath(escrita));
    const QString importar = QDir(programa).filePath(QStringLiteral("Importar"));
    const QString local = QDir(programa).filePath(QStringLiteral("BdImport/PUB2.mdb"));
    if (c.exportacion) {
        // The export's file, several writes long.
        plat::db::Connection pub;
        pub.setDataSource(local);
        pub.open();
        for (const QString& sql : Relleno)
            pub.execute(sql);
    }

    // The teacher's files beside the program's, and one elsewhere that a
    // link with a temporary name leads to.
    const QString nombre = QLatin1String(c.exportacion ? "PUB2.mdb" : "PUB1.mdb");
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("mios"))));
    const std::map<QString, QByteArray> delMaestro = {
        {QDir(escrita).filePath(nombre + QStringLiteral(".abc123")), "notas del maestro\n"},
        {QDir(escrita).filePath(QStringLiteral("apuntes.txt")), "apuntes\n"},
        {ruta(QStringLiteral("mios/lejos.txt")), "lejos\n"},
    };
    for (const auto& [archivo, contenido] : delMaestro) {
        ASSERT_TRUE(EscribirArchivo(archivo, contenido));
    }
    const QString enlace = QDir(escrita).filePath(nombre + QStringLiteral(".brumel-enlace.tmp"));
    ASSERT_TRUE(QFile::link(ruta(QStringLiteral("mios/lejos.txt")), enlace));
    const QByteArray bdImportAntes = leer(local);

    const Fin cortada = publicacion(programa, c.exportacion ? escrita : QDir(importar).filePath(nombre), &c);
    ASSERT_TRUE(cortada.matado) << "not killed at write " << c.escritura << ": " << cortada.salida.toStdString();
    EXPECT_FALSE(QDir(escrita).entryList(QDir::Files).filter(QRegularExpression(c.dejado)).isEmpty())
        << "the cut leaves what it should: " << QDir(escrita).entryList(QDir::Files).join(' ').toStdString();

    reiniciarBrumel(programa);
    ASSERT_FALSE(HasFatalFailure());
    if (!c.exportacion) {
        EXPECT_EQ(temporales(escrita), "") << "the start removes what an import left";
    }

    // Done again: the import, of a newer and larger publication of that
    // name; the export, into a folder where an export of another publication
    // was cut short too.
    if (c.exportacion) {
        ASSERT_TRUE(EscribirArchivo(QDir(escrita).filePath(QStringLiteral("PUB3.mdb.brumel-k3x9q2.tmp")), "x\x9c"));
    } else {
        fixtures::createChangedPublicationFile(importar, nombre, {}, Relleno);
    }
    const Fin otra = publicacion(programa, c.exportacion ? escrita : QDir(importar).filePath(nombre));
    ASSERT_FALSE(otra.matado);
    EXPECT_EQ(otra.codigo, 0) << otra.salida.toStdString();

    EXPECT_EQ(temporales(escrita), "");
    EXPECT_FALSE(QFile::exists(QDir(escrita).filePath(nombre + QStringLiteral("-journal"))));
    for (const auto& [archivo, contenido] : delMaestro)
        EXPECT_EQ(leer(archivo), contenido) << archivo.toStdString();
    EXPECT_TRUE(QFileInfo(enlace).isSymLink()) << "a link is not the program's";

    QStringList bases{QDir(programa).filePath(QStringLiteral("Brumel.mdb"))};
    for (const QString& mdb : QDir(programa + QStringLiteral("/BdImport")).entryList({QStringLiteral("*.mdb")}, QDir::Files))
        bases << QDir(programa + QStringLiteral("/BdImport")).filePath(mdb);
    QTemporaryDir vuelta;
    if (c.exportacion) {
        // The exported file gives the publication back.
        const QString devuelta = vuelta.filePath(nombre);
        ASSERT_TRUE(plat::compression::decompressFile(QDir(escrita).filePath(nombre), devuelta).ok());
        bases << devuelta;
        EXPECT_EQ(relleno(devuelta), 300000);
    } else {
        EXPECT_EQ(relleno(QDir(programa).filePath(QStringLiteral("BdImport/PUB1.mdb"))), 300000)
            << "the new copy is whole";
        EXPECT_EQ(leer(local), bdImportAntes) << "the other publication is as it was";
    }
    for (const QString& base : bases)
        EXPECT_EQ(comprobacion(base), QStringLiteral("ok")) << base.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cortes, PublicacionCortadaTest, ::testing::ValuesIn(Cortes),
                         [](const ::testing::TestParamInfo<Corte>& info) { return std::string(info.param.nombre); });

} // namespace
