#pragma once
// The baseline of the report benchmarks, the simplest fast way to do the
// same work: the rows the report prints, and only those, read with
// set-based SQL in one transaction; then the words, lines and boxes of the
// laid-out report drawn at their places with QPainter. For "Ver Informe",
// the rows read, every page recorded as a preview keeps its pages and the
// first one painted in a window shown; for "Guardar como PDF", every page
// drawn into a QPdfWriter, one after another. Each report is timed with
// its baseline, one after the other in every iteration, so that both meet
// the same load of the machine.
//
// After the timing, the run checks that the comparison is fair: the
// baseline's PDF has the pages and the words of the program's, and every
// value the baseline read is printed in the program's PDF as often as it
// was read; otherwise the benchmark fails.

#include "ColegioGrande.h"

#include "PdfText.h"

#include "report/Fonts.h"
#include "report/Layout.h"

#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QWidget>

#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace bench {

// What the baseline queries share: the grades (e) in the evaluation ?2 of
// the subject rows (d) of the pupils (a) of the section ?1.
inline const QString NotasDeSeccion = QStringLiteral(
    " FROM Alumno a JOIN Alumno_MateriaDetalles d ON d.CodAlumno=a.IDAlumno JOIN Evaluacion e ON "
    "e.CodAlumno_MateriaDetalles=d.IDAlumno_MateriaDetalles AND e.CodNumEvaluacion=?2 ");
// The name under which the pupils take a row's subject.
inline const QString NombreMateria = QStringLiteral(
    "(SELECT NombreMateria FROM Alumno_Materia m WHERE m.CodMateriaDetalles=d.CodMateriaDetalles LIMIT 1)");

// Runs the queries on the database at ruta in one transaction, with whole
// numbers bound to their '?', and reads every value of every row as text;
// textos, when given, gets the values that are not empty.
inline void LeerFilas(const QString& ruta, const QStringList& consultas, const std::vector<int>& valores,
                      QStringList* textos = nullptr)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    size_t bytes = 0;
    for (const QString& sql : consultas) {
        sqlite3_stmt* consulta = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &consulta, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (int i = 1; i <= sqlite3_bind_parameter_count(consulta); ++i)
            sqlite3_bind_int(consulta, i, valores.at(size_t(i) - 1));
        while (sqlite3_step(consulta) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(consulta); ++c) {
                const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(consulta, c));
                bytes += size_t(sqlite3_column_bytes(consulta, c)) + (texto != nullptr);
                if (textos && texto && *texto)
                    textos->append(QString::fromUtf8(texto));
            }
        sqlite3_finalize(consulta);
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The rows a report prints: its queries, ?1 the section, ?2 the second
// evaluation.
struct Filas {
    QStringList consultas;
    int seccion;
    void Leer(const ColegioGrande& colegio, QStringList* textos = nullptr) const
    {
        LeerFilas(colegio.Publicacion(), consultas, {seccion, sc::evaluacion2}, textos);
    }
};

// The document's fonts, and those of the texts printed smaller to fit.
class Fuentes : public std::vector<QFont> {
public:
    explicit Fuentes(const plat::report::Document& documento) : m_documento(documento)
    {
        for (const plat::report::FontSpec& f : documento.fonts)
            push_back(plat::report::makeFont(f));
    }
    const QFont& Reducida(int fuente, qreal parte)
    {
        auto it = m_reducidas.find({fuente, parte});
        if (it == m_reducidas.end())
            it = m_reducidas.emplace(std::pair{fuente, parte},
                                     plat::report::makeFont(m_documento.fonts[size_t(fuente)], parte)).first;
        return it->second;
    }

private:
    const plat::report::Document& m_documento;
    std::map<std::pair<int, qreal>, QFont> m_reducidas;
};

inline int Alineacion(const plat::report::DrawOp& op)
{
    const int lado = op.align == plat::report::Align::Center ? Qt::AlignHCenter
        : op.align == plat::report::Align::Right             ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    return lado | (op.text.contains(u'\n') ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine);
}

// Draws one page in twips, each text aligned in its box, within its
// margins, as the layout says, and cut to the box where it is wider.
inline void DibujarPagina(QPainter& pintor, const plat::report::Document& documento, size_t pagina,
                          Fuentes& fuentes)
{
    const double twipsPorUnidad = 1440.0 / pintor.device()->logicalDpiX();
    for (const plat::report::DrawOp& op : documento.pages[pagina].ops) {
        pintor.setPen(QPen(Qt::black, op.width));
        switch (op.kind) {
        case plat::report::DrawOp::Kind::Line:
            pintor.drawLine(op.line);
            break;
        case plat::report::DrawOp::Kind::Box:
            pintor.drawRect(op.rect);
            break;
        default: {
            if (op.width > 0)
                pintor.drawRect(op.rect);
            const QString& texto = op.text;
            if (texto.isEmpty())
                break;
            pintor.setFont(op.shrink < 1.0 ? fuentes.Reducida(op.font, op.shrink) : fuentes[size_t(op.font)]);
            const bool cortar = op.text.contains(u'\n') || pintor.fontMetrics().horizontalAdvance(texto) * twipsPorUnidad > op.rect.width();
            if (cortar)
                pintor.setClipRect(op.rect);
            pintor.drawText(op.rect.adjusted(plat::report::TextPadding, 0, -plat::report::TextPadding, 0),
                            Alineacion(op), texto);
            if (cortar)
                pintor.setClipping(false);
            break;
        }
        }
    }
}


inline void PintarDocumento(const plat::report::Document& documento, const QString& pdf)
{
    QPdfWriter escritor(pdf);
    escritor.setPageSize(QPageSize(QPageSize::A4));
    escritor.setPageOrientation(documento.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    escritor.setPageMargins(QMarginsF());
    escritor.setResolution(1440);   // one unit a twip
    QPainter pintor(&escritor);
    Fuentes fuentes(documento);
    for (size_t p = 0; p < documento.pages.size(); ++p) {
        if (p > 0)
            escritor.newPage();
        DibujarPagina(pintor, documento, p, fuentes);
    }
}

// The baseline's preview: every page recorded, the first one painted at
// the zoom of the program's preview (90 %) in a window of its size.
class VistaBase : public QWidget {
public:
    explicit VistaBase(const plat::report::Document& documento)
    {
        Fuentes fuentes(documento);
        m_paginas.resize(documento.pages.size());
        for (size_t p = 0; p < documento.pages.size(); ++p) {
            QPainter pintor(&m_paginas[p]);
            pintor.scale(m_paginas[p].logicalDpiX() / 1440.0, m_paginas[p].logicalDpiY() / 1440.0);
            DibujarPagina(pintor, documento, p, fuentes);
        }
        resize(1000, 720);
    }
    bool pintada = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), Qt::gray);
        if (m_paginas.empty())
            return;
        const double escala = 0.9 * logicalDpiX() / m_paginas.front().logicalDpiX();
        pintor.translate(10, 10);
        pintor.scale(escala, escala);
        pintor.fillRect(m_paginas.front().boundingRect(), Qt::white);
        pintor.drawPicture(0, 0, m_paginas.front());
        pintada = true;
    }

private:
    std::vector<QPicture> m_paginas;
};

inline void MostrarVistaBase(const plat::report::Document& documento)
{
    VistaBase vista(documento);
    vista.show();
    while (!vista.pintada)
        QApplication::processEvents();
}

// What separates two words in the text of a PDF: blanks, and the comma
// and slash that the reports write after a surname and between two counts.
inline const QRegularExpression Separadores(QStringLiteral("[\\s,/]+"));

// The words of a PDF (as pdftotext reads them), each with the times it is
// printed, and its pages.
struct TextoPdf {
    QHash<QString, int> palabras;
    int total = 0;
    int paginas = 0;
};
inline TextoPdf LeerPdf(const QString& pdf)
{
    TextoPdf texto;
    for (const QString& palabra : testsupport::pdfText(pdf).split(Separadores, Qt::SkipEmptyParts))
        if (palabra != QStringLiteral("[página]")) {
            ++texto.palabras[palabra];
            ++texto.total;
        }
    texto.paginas = testsupport::pdfPages(pdf).count;
    return texto;
}

// Whether the baseline does the program's work: its PDF has the pages and
// words of the program's, and every value it reads is printed in the
// program's as often as it is read (its first word, or the beginning of
// that word: a text cut to its box prints its beginning). Empty when it
// does; else what differs.
inline QString Desigualdad(const QString& pdfPrograma, const QString& pdfBase, const QStringList& leidos)
{
    const TextoPdf programa = LeerPdf(pdfPrograma);
    const TextoPdf base = LeerPdf(pdfBase);
    if (programa.paginas == 0 || programa.paginas != base.paginas)
        return QStringLiteral("pages: program %1, baseline %2").arg(programa.paginas).arg(base.paginas);
    if (programa.total != base.total)
        return QStringLiteral("words: program %1, baseline %2").arg(programa.total).arg(base.total);
    QHash<QString, int> leidas;
    for (const QString& valor : leidos)
        if (const QStringList palabras = valor.split(Separadores, Qt::SkipEmptyParts); !palabras.isEmpty())
            ++leidas[palabras.first()];
    for (auto it = leidas.cbegin(); it != leidas.cend(); ++it) {
        // A word cut to its box prints its first letters, two at least.
        int impresa = programa.palabras.value(it.key());
        for (qsizetype letras = 2; letras < it.key().size(); ++letras)
            impresa += programa.palabras.value(it.key().left(letras));
        if (impresa < it.value())
            return QStringLiteral("the baseline reads \"%1\" %2 times, the report prints it %3")
                .arg(it.key())
                .arg(it.value())
                .arg(impresa);
    }
    return {};
}

// Checks the comparison once, on the report that pedir asks for: its PDF
// as "Guardar como PDF" writes it against the baseline's.
inline void ComprobarLineaBase(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                               const Filas& filas)
{
    const QString programa = colegio.Ruta(QStringLiteral("informe.pdf"));
    const QString base = colegio.Ruta(QStringLiteral("base.pdf"));
    colegio.VerInforme(pedir, [&](plat::report::PreviewDialog& vista) { colegio.GuardarComoPdf(vista, programa); });
    PintarDocumento(ColegioGrande::Documento(), base);
    QStringList leidos;
    filas.Leer(colegio, &leidos);
    if (const QString diferencia = Desigualdad(programa, base, leidos); !diferencia.isEmpty())
        state.SkipWithError(("the baseline does not do the report's work: " + diferencia).toStdString().c_str());
    state.counters["paginas"] = double(ColegioGrande::Documento().pages.size());
}

// "Ver Informe" of the report that pedir asks for, to its preview with the
// first page painted; beside it, the rows read and the preview of the
// pages drawn. The time is the report's; the counters give the baseline's
// and the ratio of the two. A first run is not timed.
inline void MedirVista(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                       const Filas& filas)
{
    colegio.VerInforme(pedir);
    MedirConBase(
        state, [&] { return colegio.VerInforme(pedir); },
        [&] {
            filas.Leer(colegio);
            MostrarVistaBase(ColegioGrande::Documento());
        });
    ComprobarLineaBase(state, colegio, pedir, filas);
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

// "Guardar como PDF" in the preview of the report that pedir asks for, the
// whole report written; beside it, the same pages drawn into a PDF. The
// counters also give, for each, how far the process's resident memory
// rises while it writes, at the highest (pico_mb, pico_base_mb), and the
// pages the system gives it meanwhile, on average (fallos, fallos_base).
inline void MedirGuardado(benchmark::State& state, ColegioGrande& colegio, const std::function<void()>& pedir,
                          const Filas& filas)
{
    const QString programa = colegio.Ruta(QStringLiteral("informe.pdf"));
    const QString base = colegio.Ruta(QStringLiteral("base.pdf"));
    double pico = 0, picoBase = 0, fallos = 0, fallosBase = 0;
    MedirConBase(
        state,
        [&] {
            qint64 guardado = 0;
            colegio.VerInforme(pedir, [&](plat::report::PreviewDialog& vista) {
                const UsoMemoria uso;
                guardado = Cronometrar([&] { colegio.GuardarComoPdf(vista, programa); });
                pico = std::max(pico, uso.Subida());
                fallos += double(uso.Paginas());
            });
            return guardado;
        },
        [&] {
            const UsoMemoria uso;
            PintarDocumento(ColegioGrande::Documento(), base);
            picoBase = std::max(picoBase, uso.Subida());
            fallosBase += double(uso.Paginas());
        });
    state.counters["pico_mb"] = pico;
    state.counters["pico_base_mb"] = picoBase;
    state.counters["fallos"] = benchmark::Counter(fallos, benchmark::Counter::kAvgIterations);
    state.counters["fallos_base"] = benchmark::Counter(fallosBase, benchmark::Counter::kAvgIterations);
    ComprobarLineaBase(state, colegio, pedir, filas);
}

} // namespace bench
