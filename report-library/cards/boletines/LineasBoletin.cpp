#include "LineasBoletin.h"
#include "LecturaBoletines.h"
#include "ProgresoBoletines.h"

#include "comun/MedidasApoyo.h"

#include "db/Database.h"

#include <QHash>

#include <array>
#include <vector>

namespace informes::boletines {

namespace {

// The five grade slots of a line, in the order of its values 5 to 9:
// grade, attitude, observation, concept and procedure.
constexpr int Huecos = 5;
enum class Descripcion { Ninguna, Larga, Corta };

// Which text of its grade each slot shows, by teaching type and kind of
// evaluation; a slot without one stays empty.
Descripcion DescripcionDe(qint32 tipo, bool final, int hueco)
{
    using D = Descripcion;
    if (final)
        return hueco == 0 ? D::Corta : (hueco == 2 ? D::Larga : D::Ninguna);
    static const std::array<D, Huecos> infantil{D::Larga, D::Corta, D::Larga, D::Ninguna, D::Ninguna};
    static const std::array<D, Huecos> primaria{D::Corta, D::Corta, D::Larga, D::Larga, D::Larga};
    static const std::array<D, Huecos> secundaria{D::Corta, D::Corta, D::Corta, D::Corta, D::Corta};
    static const std::array<D, Huecos> otras{D::Corta, D::Corta, D::Larga, D::Ninguna, D::Ninguna};
    switch (tipo) {
    case 1: return infantil[size_t(hueco)];
    case 2: return primaria[size_t(hueco)];
    case 3: return secundaria[size_t(hueco)];
    default: return otras[size_t(hueco)];
    }
}

// A number as the staging table takes it: Null for none.
QVariant Valor(std::optional<qint32> numero) { return numero ? QVariant(*numero) : QVariant(); }

QString TextoDe(const NotaPublicacion* nota, Descripcion descripcion)
{
    if (!nota || descripcion == Descripcion::Ninguna)
        return {};
    return descripcion == Descripcion::Larga ? nota->descripcion : nota->descripcionCorta;
}

} // namespace

// A subject line as it is built, before it is written in the card's order.
struct LineasBoletin::Linea {
    QString materia;
    std::array<QString, Huecos> textos;
    std::optional<qint32> tipoMateria; // codEspecificarTipoMateria
    qint32 grupo = 0;                  // the row id of the latest line of another kind than 2
    QString medida;
    qint32 orden = 0;
    std::optional<qint32> idMateria;
    std::optional<qint32> asociada;
    bool escrita = false;
};

EtiquetasLinea LeerEtiquetas(plat::db::Connection& conPublicacion, qint32 tipoEnsenanza)
{
    EtiquetasLinea etiquetas;
    if (tipoEnsenanza != 2)
        return etiquetas;
    // The grade types of the subject type of kind 3 in the grading system of
    // primary education; the last row read sets the subject type's name.
    plat::db::Recordset rs = conPublicacion.execute(QStringLiteral(
        "SELECT TIPONOTA.ORDEN, TIPONOTA.NOMBRE AS NOMBRENOTA, TIPOMATERIA.NOMBRE AS NOMBREMATERIA, "
        "TIPONOTA.IDTIPONOTA FROM TIPONOTA "
        "INNER JOIN (TIPOMATERIA INNER JOIN SISTEMACALIFICACION ON "
        "TIPOMATERIA.CODSISTEMACALIFICACION = SISTEMACALIFICACION.IDSISTEMACALIFICACION) ON "
        "TIPONOTA.CODTIPOMATERIA = TIPOMATERIA.IDTIPOMATERIA WHERE SISTEMACALIFICACION.CODTIPOENSENANZA=2 AND "
        "TIPOMATERIA.CODESPECIFICARTIPOMATERIA=3 ORDER BY TIPONOTA.IDTIPONOTA"));
    for (; !rs.eof(); rs.moveNext()) {
        const qint32 orden = rs.int32(0);
        if (orden == 1)
            etiquetas.tipoNota1 = rs.value(1).toString();
        else if (orden == 2)
            etiquetas.tipoNota2 = rs.value(1).toString();
        etiquetas.tipoMateria = rs.value(2).toString();
    }
    return etiquetas;
}

LineasBoletin::LineasBoletin(plat::db::Connection& conPublicacion, plat::db::Connection& conInformes,
                             const NotasPublicacion& notas, const OpcionesLineas& opciones, qint32& contadorFilas)
    : m_informes(conInformes)
    , m_notas(notas)
    , m_opciones(opciones)
    , m_etiquetas(LeerEtiquetas(conPublicacion, opciones.tipoEnsenanza))
    , m_contador(contadorFilas)
{
}

bool LineasBoletin::GenerarMateriasAlumno(qint32 alumno, qint32 evaluacion, bool final, qint32 boletin,
                                          const LecturaBoletines& lectura, ProgresoBoletines& progreso)
{
    if (m_opciones.tipoEnsenanza < 1 || m_opciones.tipoEnsenanza > 9)
        return true;   // no teaching type of a report card: no subject lines

    const std::vector<MateriaAlumno> materias = lectura.Materias(alumno, evaluacion);
    const int total = int(materias.size());
    progreso.Materias(total);
    std::vector<Linea> lineas;
    lineas.reserve(materias.size());
    qint32 siguienteId = 0;
    qint32 grupo = 0;
    int posicion = 0;
    for (const MateriaAlumno& materia : materias) {
        ++posicion;
        Linea linea;
        linea.materia = materia.nombre;
        progreso.Materia(linea.materia, posicion, total);
        progreso.Ceder();

        const std::vector<FilaNotas> filas = lectura.Notas(materia.idAlumnoMateria, evaluacion);
        for (int h = 0; h < Huecos; ++h) {
            const Descripcion descripcion = DescripcionDe(m_opciones.tipoEnsenanza, final, h);
            if (descripcion == Descripcion::Ninguna)
                continue;
            // The first grade row with a grade in the slot; in an ordinary
            // evaluation a grade id that Nota lacks gives no text, in a final
            // one such a row is passed over (the look-up starts from Nota).
            for (const FilaNotas& fila : filas) {
                if (fila.codigos[size_t(h)] <= 0)
                    continue;
                const NotaPublicacion* nota = m_notas.Buscar(fila.codigos[size_t(h)]);
                if (final && !nota)
                    continue;
                if (final)
                    linea.medida = TextoMedida(fila.medida);
                linea.textos[size_t(h)] = TextoDe(nota, descripcion);
                break;
            }
        }
        if (!final && m_opciones.marcarRecuperacion) {
            for (const FilaNotas& fila : filas) {
                if (fila.recuperacion <= 0)
                    continue;
                const NotaPublicacion* nota = m_notas.Buscar(fila.recuperacion);
                if (!TextoDe(nota, DescripcionDe(m_opciones.tipoEnsenanza, final, 0)).isEmpty() && nota->aprobado)
                    linea.textos[0] += QStringLiteral(" (+)");
                break;
            }
        }

        ++m_contador;
        if (posicion == 1)
            siguienteId = m_contador;
        linea.tipoMateria = materia.tipo;
        if (linea.tipoMateria != 2)
            grupo = m_contador;
        linea.grupo = grupo;
        linea.orden = materia.orden;
        linea.idMateria = materia.idMateria;
        linea.asociada = materia.asociada;
        lineas.push_back(std::move(linea));

        progreso.Ceder();
        if (progreso.Cancelado())
            return false;
    }

    // Each subject that hangs under no other, by its order, followed by the
    // lines that hang under it, by theirs; a line whose subject is not among
    // the pupil's is not written. A flag of its own marks a written line,
    // so an order of 255 or more is an order like any other.
    auto siguiente = [&](auto&& cumple) -> Linea* {
        Linea* mejor = nullptr;
        for (Linea& l : lineas)
            if (!l.escrita && cumple(l) && (!mejor || l.orden < mejor->orden))
                mejor = &l;
        return mejor;
    };
    // Null counts as 0, as SQL would compare it.
    while (Linea* padre = siguiente([](const Linea& l) { return l.asociada.value_or(0) == 0; })) {
        padre->escrita = true;
        Escribir(*padre, siguienteId++, boletin, alumno);
        const qint32 id = padre->idMateria.value_or(0);
        while (Linea* hija = siguiente([id](const Linea& l) { return l.asociada.value_or(0) == id; })) {
            hija->escrita = true;
            Escribir(*hija, siguienteId++, boletin, alumno);
        }
    }
    progreso.Ceder();
    return !progreso.Cancelado();
}

void LineasBoletin::Escribir(const Linea& linea, qint32 id, qint32 boletin, qint32 alumno)
{
    m_informes.execute(
        QStringLiteral("INSERT INTO [Evaluacion Boletines] (IDEvaluacion, codBoletin, idalumno, Materia, Nota, "
                       "NotaActitud, NotaObservacion, NotaConcepto, NotaProcedimiento, codEspecificarTipoMateria, grupo, "
                       "seguimiento12, seguimiento13, seguimiento14, seguimiento15, seguimiento16, marca17, marca18, "
                       "marca19, marca20, marca21, LiteralValorActitud, LiteralValorActitud2, literaltiponota1, "
                       "MedidasAdoptadas, codmateriaasociada, idmateria) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,'','','','','',0,0,0,0,0,?,?,?,?,?,?)"),
        {id, boletin, alumno, linea.materia, linea.textos[0], linea.textos[1], linea.textos[2], linea.textos[3],
         linea.textos[4], Valor(linea.tipoMateria), linea.grupo, m_etiquetas.tipoMateria, m_etiquetas.tipoNota2,
         m_etiquetas.tipoNota1, linea.medida, Valor(linea.asociada), Valor(linea.idMateria)});
}

} // namespace informes::boletines
