#pragma once
// The baseline of the report benchmarks, the simplest fast way to do the
// same work: the rows the report prints, and only those, read by queries of
// its own with set-based SQL in one transaction, laid out by simple rules
// of its own and drawn at their places (InformeBase.h). For "Ver Informe",
// the rows read and laid out, every page recorded as a preview keeps its
// pages and the first one painted in a window shown; for "Guardar como
// PDF", every page drawn into a PDF written and synced as the program's
// is. Each report is timed with its baseline in every iteration, so that
// both meet the same load of the machine.
//
// After the timing, the run checks that the comparison is fair: page by
// page, the words of the program's PDF are the words of the texts the
// baseline laid out on that page, headings and the values it read alike,
// each as often (as multisets: a value missing, extra or different on
// either side fails the run), and so are the words of the baseline's own
// PDF.

#include "ColegioGrande.h"
#include "InformeBase.h"

#include "PdfText.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace bench {

// A row of a baseline's query.
class FilaBase {
public:
    explicit FilaBase(sqlite3_stmt* consulta) : m_consulta(consulta) {}
    QString Texto(int c) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_consulta, c)),
                                 sqlite3_column_bytes(m_consulta, c));
    }
    int Entero(int c) const { return sqlite3_column_int(m_consulta, c); }

private:
    sqlite3_stmt* m_consulta;
};

// A baseline's reading: the publication opened read only and read in one
// transaction; a class list's Spanish order (accents and case aside, "ñ"
// after "n") is there as the collation ESPANOL.
class LecturaBase {
public:
    explicit LecturaBase(const QString& ruta)
    {
        if (sqlite3_open_v2(ruta.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        sqlite3_create_collation_v2(m_db, "ESPANOL", SQLITE_UTF8, &m_espanol, &Comparar, nullptr);
        m_espanol.setCaseSensitivity(Qt::CaseInsensitive);
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
    }
    ~LecturaBase()
    {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    LecturaBase(const LecturaBase&) = delete;
    LecturaBase& operator=(const LecturaBase&) = delete;

    // Runs sql with whole numbers bound to its '?' in turn and hands each
    // row to fila.
    template <typename Fila>
    void Filas(const char* sql, std::initializer_list<int> valores, Fila&& fila)
    {
        sqlite3_stmt* consulta = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &consulta, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        int i = 0;
        for (int v : valores)
            sqlite3_bind_int(consulta, ++i, v);
        while (sqlite3_step(consulta) == SQLITE_ROW)
            fila(FilaBase(consulta));
        sqlite3_finalize(consulta);
    }

private:
    static int Comparar(void* espanol, int n1, const void* t1, int n2, const void* t2)
    {
        return static_cast<QCollator*>(espanol)->compare(QString::fromUtf8(static_cast<const char*>(t1), n1),
                                                         QString::fromUtf8(static_cast<const char*>(t2), n2));
    }

    sqlite3* m_db = nullptr;
    QCollator m_espanol{QLocale(QLocale::Spanish, QLocale::Spain)};
};

// A baseline: reads its rows from the school's publication and lays out its
// pages.
using HacerInforme = std::function<InformeBase(const ColegioGrande&)>;

// The words of a page, each with the times it is printed.
using Palabras = QHash<QString, int>;

// What separates two words in the text of a PDF: blanks, and the comma
// and slash that the reports write after a surname and between two counts.
inline const QRegularExpression Separadores(QStringLiteral("[\\s,/]+"));

inline void Contar(Palabras& palabras, const QString& texto)
{
    for (const QString& palabra : texto.split(Separadores, Qt::SkipEmptyParts))
        ++palabras[palabra];
}

// The words of each page of a PDF, as pdftotext reads them.
inline std::vector<Palabras> PalabrasDelPdf(const QString& pdf)
{
    std::vector<Palabras> paginas(size_t(testsupport::pdfPages(pdf).count));
    for (const testsupport::PdfWord& palabra : testsupport::pdfWords(pdf))
        if (palabra.page >= 0 && size_t(palabra.page) < paginas.size())
            Contar(paginas[size_t(palabra.page)], palabra.text);
    return paginas;
}

// The words of each page the baseline laid out.
inline std::vector<Palabras> PalabrasDelInforme(const InformeBase& informe)
{
    std::vector<Palabras> paginas;
    for (const InformeBase::Pagina& pagina : informe.Paginas()) {
        Palabras& palabras = paginas.emplace_back();
        for (const InformeBase::Texto& t : pagina.textos)
            Contar(palabras, t.texto);
    }
    return paginas;
}

// Where a PDF's pages do not print the words the baseline laid out on them,
// each as often: the first page that differs and its first differences;
// empty when none does.
inline QString Diferencia(const QString& quien, const std::vector<Palabras>& impresas,
                          const std::vector<Palabras>& leidas)
{
    if (impresas.empty() || impresas.size() != leidas.size())
        return QStringLiteral("%1 prints %2 pages, the baseline laid out %3")
            .arg(quien)
            .arg(impresas.size())
            .arg(leidas.size());
    for (size_t p = 0; p < impresas.size(); ++p) {
        QStringList diferencias;
        Palabras todas = impresas[p];
        for (auto it = leidas[p].cbegin(); it != leidas[p].cend(); ++it)
            todas.insert(it.key(), 0);
        for (auto it = todas.cbegin(); it != todas.cend() && diferencias.size() < 6; ++it) {
            const int impresa = impresas[p].value(it.key()), leida = leidas[p].value(it.key());
            if (impresa != leida)
                diferencias << QStringLiteral("\"%1\" %2 times where the baseline has it %3")
                                   .arg(it.key())
                                   .arg(impresa)
                                   .arg(leida);
        }
        if (!diferencias.isEmpty())
            return QStringLiteral("page %1 of %2 prints %3").arg(p + 1).arg(quien, diferencias.join(QStringLiteral("; ")));
    }
    return {};
}

// Checks the comparison once, on the report that pedir asks for: its PDF
// as "Guardar como PDF" writes it, and the baseline's, against the pages
// the baseline laid out.
inline void ComprobarLineaBase(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                               const HacerInforme& hacer)
{
    const QString programa = colegio.Ruta(QStringLiteral("informe.pdf"));
    const QString base = colegio.Ruta(QStringLiteral("base.pdf"));
    colegio.VerInforme(pedir, [&](plat::report::PreviewDialog& vista) { colegio.GuardarComoPdf(vista, programa); });
    const InformeBase informe = hacer(colegio);
    EscribirPdf(informe, base);
    const std::vector<Palabras> leidas = PalabrasDelInforme(informe);
    QString diferencia = Diferencia(QStringLiteral("the program's PDF"), PalabrasDelPdf(programa), leidas);
    if (diferencia.isEmpty())
        diferencia = Diferencia(QStringLiteral("the baseline's PDF"), PalabrasDelPdf(base), leidas);
    if (!diferencia.isEmpty())
        state.SkipWithError(("the baseline does not do the report's work: " + diferencia).toStdString().c_str());
    state.counters["paginas"] = double(informe.Paginas().size());
}

// "Ver Informe" of the report that pedir asks for, to its preview with the
// first page painted; beside it, the baseline's rows read and laid out and
// its preview shown. The time is the report's; the counters give the
// baseline's and the ratio of the two. A first run is not timed.
inline void MedirVista(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                       const HacerInforme& hacer)
{
    colegio.VerInforme(pedir);
    MedirConBase(
        state, [&] { return colegio.VerInforme(pedir); },
        [&] { return Cronometrar([&] { MostrarVista(hacer(colegio)); }); });
    ComprobarLineaBase(state, colegio, pedir, hacer);
}

// What a piece of work does to the process's memory: how far its resident
// memory rises above what is resident when this is made, at its peak, in
// MiB (the kernel sets its peak mark back to what is resident then), and
// how many pages it is given by the system meanwhile (minor page faults).
class UsoMemoria {
public:
    UsoMemoria()
    {
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f);
            std::fclose(f);
        }
        m_residente = Valor("VmRSS:");
        m_paginas = PaginasDadas();
    }
    double Subida() const { return Valor("VmHWM:") - m_residente; }
    long Paginas() const { return PaginasDadas() - m_paginas; }

private:
    static double Valor(const char* campo)
    {
        QFile estado(QStringLiteral("/proc/self/status"));
        estado.open(QIODevice::ReadOnly);
        for (const QByteArray& linea : estado.readAll().split('\n'))
            if (linea.startsWith(campo))
                return linea.mid(int(qstrlen(campo))).trimmed().split(' ').first().toDouble() / 1024.0;
        return 0;
    }
    static long PaginasDadas()
    {
        rusage uso{};
        getrusage(RUSAGE_SELF, &uso);
        return uso.ru_minflt;
    }
    double m_residente;
    long m_paginas;
};

// The write calls the process has made so far.
inline long Escrituras()
{
    QFile io(QStringLiteral("/proc/self/io"));
    io.open(QIODevice::ReadOnly);
    for (const QByteArray& linea : io.readAll().split('\n'))
        if (linea.startsWith("syscw:"))
            return linea.mid(6).trimmed().toLong();
    return 0;
}

// "Guardar como PDF" in the preview of the report that pedir asks for, the
// whole report written; beside it, the baseline's pages (laid out untimed,
// as the program's are before its preview shows) written into a PDF. The
// counters also give, for each, how far the process's resident memory
// rises while it writes, at the highest (pico_mb, pico_base_mb), the pages
// the system gives it meanwhile (fallos, fallos_base) and its write calls
// (escrituras, escrituras_base), on average.
inline void MedirGuardado(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                          const HacerInforme& hacer)
{
    const QString programa = colegio.Ruta(QStringLiteral("informe.pdf"));
    const QString base = colegio.Ruta(QStringLiteral("base.pdf"));
    double pico = 0, picoBase = 0, fallos = 0, fallosBase = 0, escrituras = 0, escriturasBase = 0;
    MedirConBase(
        state,
        [&] {
            qint64 guardado = 0;
            colegio.VerInforme(pedir, [&](plat::report::PreviewDialog& vista) {
                const UsoMemoria uso;
                const long antes = Escrituras();
                guardado = Cronometrar([&] { colegio.GuardarComoPdf(vista, programa); });
                escrituras += double(Escrituras() - antes);
                pico = std::max(pico, uso.Subida());
                fallos += double(uso.Paginas());
            });
            return guardado;
        },
        [&] {
            const InformeBase informe = hacer(colegio);
            const UsoMemoria uso;
            const long antes = Escrituras();
            const qint64 guardado = Cronometrar([&] { EscribirPdf(informe, base); });
            escriturasBase += double(Escrituras() - antes);
            picoBase = std::max(picoBase, uso.Subida());
            fallosBase += double(uso.Paginas());
            return guardado;
        });
    state.counters["pico_mb"] = pico;
    state.counters["pico_base_mb"] = picoBase;
    using benchmark::Counter;
    state.counters["fallos"] = Counter(fallos, Counter::kAvgIterations);
    state.counters["fallos_base"] = Counter(fallosBase, Counter::kAvgIterations);
    state.counters["escrituras"] = Counter(escrituras, Counter::kAvgIterations);
    state.counters["escrituras_base"] = Counter(escriturasBase, Counter::kAvgIterations);
    ComprobarLineaBase(state, colegio, pedir, hacer);
}

} // namespace bench
