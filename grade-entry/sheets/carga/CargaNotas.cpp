/*
 * Loads an ordinary evaluation's grades into the pupils through a LectorFilasPublicacion that
 * lives only during CargarNotas. m_lector points at it for that call alone, so the per-pupil,
 * subject and objective loaders may run only from inside it. Each pupil's row is read, then his
 * values and subjects, then each subject's objectives. In recovery entry, items that pass or are
 * not in recovery are dropped. AnotarEstados then records what the save needs, and the Nota
 * table's pass flags stay cached in m_aprobados for the load.
 */
#include "CargaNotas.h"
#include "ValoresLeidos.h"

#include "AcumulacionObjetivos.h"
#include "BdPublicacion.h"
#include "NotasPermitidas.h"

#include "db/Database.h"

#include <vector>

namespace brumel {

namespace {

// The eleven columns a subject and an objective take from their grade row.
void LeerNotas(CodigosNota& notas, bool& evaluado, const FilaLeida& fila)
{
    evaluado = fila.SiNo(u"Evaluado");
    notas.Nota = fila.Entero(u"CodNota");
    notas.NotaR = fila.Entero(u"CodNotaR");
    notas.Actitud = fila.Entero(u"CodNotaActitud");
    notas.ActitudR = fila.Entero(u"CodNotaActitudR");
    notas.Observacion = fila.Entero(u"CodNotaObservacion");
    notas.ObservacionR = fila.Entero(u"CodNotaObservacionR");
    notas.Concepto = fila.Entero(u"CodNotaConcepto");
    notas.ConceptoR = fila.Entero(u"CodNotaConceptoR");
    notas.Procedimiento = fila.Entero(u"CodNotaProcedimiento");
    notas.ProcedimientoR = fila.Entero(u"CodNotaProcedimientoR");
}

// Recovery entry grades the objectives whose row is in recovery.
bool EnRecuperacion(const FilaLeida& notas)
{
    const int estado = notas.Entero(u"Recuperacion");
    // Any other value, 0 and 1 among them, counts as not in recovery.
    return estado == 2 || estado == 3;
}

} // namespace

void CargaNotas::CargarNotas(Coleccion<cAlumno>& alumnos)
{
    std::vector<int> ids;
    for (const cAlumno& alumno : alumnos)
        ids.push_back(alumno.IDAlumno);
    SeleccionFilas seleccion;
    // The tutor's reader gets teacher 0; any other teacher's gets his staff id for choosing rows.
    seleccion.profesor = m_esTutor ? 0 : m_eleccion.IDPersonalUsuario;
    LectorFilasPublicacion lector(m_conexion, FilasOrdinarias, m_eleccion.IDEvaluacion, ids, seleccion);
    // The pointer is valid only until this call ends and is cleared at its end.
    m_lector = &lector;
    // Each load reads the Nota table afresh.
    m_aprobados.reset();

    // Pupils are removed only after the loop, so the collection is not changed while it is being
    // walked.
    std::vector<int> fuera;
    for (cAlumno& alumno : alumnos) {
        if (!CargarAlumno(alumno)) {
            fuera.push_back(alumno.IDAlumno);
            continue;
        }
        const bool vacio = alumno.Materias().cantidad() == 0 && alumno.Valores().cantidad() == 0;
        // A pupil with neither subjects nor values leaves the sheet, unless the tutor loads him
        // with tutorConservaVacios set.
        if (vacio && !(m_esTutor && m_opciones.tutorConservaVacios))
            fuera.push_back(alumno.IDAlumno);
    }
    for (int id : fuera)
        alumnos.quitar(id);
    m_danadas = lector.Danadas();
    // This runs after the removals, so only the pupils kept are recorded, and while m_lector is
    // still set.
    AnotarEstados(alumnos);
    m_lector = nullptr;
}

// What the save reads: the recovery state and grade of every item's grade
// row, as read with the grades; whether each grade passes, and whether the
// section carries failed objectives.
void CargaNotas::AnotarEstados(const Coleccion<cAlumno>& alumnos)
{
    m_estados = {};
    m_estados.marca = m_lector->MarcaNotas();
    const auto anotar = [this](int clave) {
        if (const FilaLeida* notas = m_lector->Notas(clave)) {
            // A Null recovery state is kept as no value, apart from a state of 0.
            const std::optional<int> estado = notas->value(u"Recuperacion").isNull()
                                                  ? std::nullopt
                                                  : std::optional<int>(notas->Entero(u"Recuperacion"));
            m_estados.filas.insert(clave, EstadoFila{estado, notas->Entero(u"CodNotaR")});
        }
    };
    m_estados.aprobados = Aprobados();
    m_estados.acumula = SeccionAcumula(m_conexion, m_eleccion.IDSeccion);
    for (const cAlumno& alumno : alumnos) {
        for (const cValor& valor : alumno.Valores())
            anotar(valor.Alumno_MateriaDetalles);
        for (const cMateria& materia : alumno.Materias()) {
            anotar(materia.Alumno_MateriaDetalles);
            for (const cObjetivo& objetivo : materia.Objetivos())
                anotar(objetivo.Alumno_MateriaDetalles);
        }
    }
}

// Returns false when the pupil has no evaluation row; the caller then removes him.
bool CargaNotas::CargarAlumno(cAlumno& alumno)
{
    const FilaLeida* fila = m_lector->FilaAlumno(alumno.IDAlumno);
    if (!fila)
        return false;
    alumno.Ausencias = fila->Entero16(u"Ausencias");
    alumno.Retrasos = fila->Entero16(u"Retrasos");
    alumno.Observacion = fila->Entero(u"CodNotaObservacion");

    // A teacher the publication does not know grades nothing.
    if (!m_esTutor && m_eleccion.IDPersonalUsuario <= 0)
        return true;
    // Each row is read inside Omitible, which leaves out a row whose reading fails and counts it
    // among the reader's damaged rows.
    for (const FilaMateria& materia : m_lector->Filas(alumno.IDAlumno))
        m_lector->Omitible([&] {
            if (materia.especie == int(EspecieMateria::Valor))
                CargarValor(alumno, materia);
            else
                CargarMateria(alumno, materia);
        });
    return true;
}

void CargaNotas::CargarValor(cAlumno& alumno, const FilaMateria& fila)
{
    std::unique_ptr<cValor> valor = m_lector->LeerValor(fila);
    const FilaLeida& notas = *m_lector->Notas(fila.clave);
    valor->NotaR = notas.Entero(u"CodNotaR");
    valor->ActitudR = notas.Entero(u"CodNotaActitudR");
    valor->Recuperacion = notas.SiNo(u"Recuperacion");

    // In recovery entry only a value that fails and is in recovery is graded.
    if (m_eleccion.ModoRecuperacion && (!valor->Recuperacion || Aprueba(valor->Nota)))
        return;
    const int id = valor->IDValor;
    m_lector->Agregar(alumno.Valores(), id, std::move(valor));
}

void CargaNotas::CargarMateria(cAlumno& alumno, const FilaMateria& fila)
{
    auto materia = std::make_unique<cMateria>();
    materia->Alumno_MateriaDetalles = fila.clave;
    materia->Estado = cConstCol::NoModificado;
    // A subject stays marked as passing unless recovery entry finds that its grade fails, so other
    // kinds of subject always count as passing.
    bool aprueba = true;

    if (fila.especie == int(EspecieMateria::Materia)) {
        if (!m_lector->EnSeccion(fila.idMateriaDetalles, m_eleccion.IDSeccion))
            return; // given in another section: graded there
        const FilaLeida* notas = m_lector->Notas(fila.clave);
        if (!notas)
            return; // not graded in this evaluation
        LeerNotas(*materia, materia->Evaluado, *notas);
        materia->Recuperacion = notas->SiNo(u"Recuperacion");
        if (m_eleccion.ModoRecuperacion)
            aprueba = Aprueba(materia->Nota);
        m_lector->LeerDetalles(*materia, fila);
        materia->Fct = false;
    } else {
        m_lector->LeerDetalles(*materia, fila);
        materia->Fct = true;
        materia->Recuperacion = false;
    }
    m_lector->LeerNotaExcepcional(*materia, fila);
    // A subject whose id is below 1 is not added.
    if (materia->IDMateria < 1)
        return;

    const int id = materia->IDMateria;
    cMateria* agregada = m_lector->Agregar(alumno.Materias(), id, std::move(materia));
    // When Agregar gives back no subject, its objectives are not read.
    if (!agregada)
        return;
    CargarObjetivos(alumno, *agregada);
    // In recovery entry, a passing subject is removed when it loaded no objectives or is not
    // itself in recovery. Example: it passes, is in recovery and keeps two objectives, so it
    // stays. A failing subject always stays.
    if (m_eleccion.ModoRecuperacion && aprueba && (agregada->Objetivos().cantidad() == 0 || !agregada->Recuperacion))
        alumno.Materias().quitar(id);
}

void CargaNotas::CargarObjetivos(const cAlumno& alumno, cMateria& materia)
{
    // A row repeating the objective just read gives no second objective.
    int anterior = 0;
    for (const FilaObjetivo& fila : m_lector->Objetivos(alumno.IDAlumno, materia.IDMateria)) {
        // Only consecutive repeats are skipped; the same objective further on gives another call.
        if (fila.idMateriaDetalles != anterior)
            m_lector->Omitible([&] { CargarObjetivo(materia, fila); });
        // anterior moves on for skipped rows too.
        anterior = fila.idMateriaDetalles;
    }
}

void CargaNotas::CargarObjetivo(cMateria& materia, const FilaObjetivo& fila)
{
    const FilaLeida* notas = m_lector->Notas(fila.clave);
    // In recovery entry only objectives in recovery (states 2 and 3) are graded.
    if (!notas || (m_eleccion.ModoRecuperacion && !EnRecuperacion(*notas)))
        return;

    auto objetivo = std::make_unique<cObjetivo>();
    objetivo->Alumno_MateriaDetalles = fila.clave;
    objetivo->Estado = cConstCol::NoModificado;
    LeerNotas(*objetivo, objetivo->Evaluado, *notas);
    const std::optional<QString> nombre = m_lector->NombreFila(fila.idMateriaDetalles);
    // A missing objective id or name throws FilaAusente, so Omitible leaves the objective out.
    if (!fila.idObjetivo || !nombre)
        throw FilaAusente{};
    objetivo->IDObjetivo = *fila.idObjetivo;
    objetivo->Nombre = *nombre;
    objetivo->NOrden = fila.orden;
    objetivo->IDMateria = materia.IDMateria;
    const int id = objetivo->IDObjetivo;
    m_lector->Agregar(materia.Objetivos(), id, std::move(objetivo));
}

bool CargaNotas::Aprueba(int32_t idNota)
{
    // A grade id of 0 or below passes without reading the table.
    if (idNota <= 0)
        return true; // no grade counts as passing
    const QHash<int, std::optional<bool>>& aprobados = Aprobados();
    const auto it = aprobados.constFind(idNota);
    if (it == aprobados.constEnd())
        throw FilaAusente{};
    return it->value_or(false); // Null counts as no
}

// The whole table is read once per load: recovery entry asks it of the
// grades it loads, the save of any grade.
const QHash<int, std::optional<bool>>& CargaNotas::Aprobados()
{
    // Once emplaced, the cache is not read again until CargarNotas resets it.
    if (!m_aprobados) {
        m_aprobados.emplace();
        for (plat::db::Recordset rs = m_conexion.execute(QStringLiteral("SELECT IDNota, Aprobado FROM Nota"));
             !rs.eof(); rs.moveNext()) {
            const int nota = rs.int32(QStringLiteral("IDNota"));
            if (!m_aprobados->contains(nota)) // the first row of an id, as a look-up by id finds it
                m_aprobados->insert(nota, rs.isNull(QStringLiteral("Aprobado"))
                                              ? std::nullopt
                                              : std::optional<bool>(SiNoLeido(rs, QStringLiteral("Aprobado"))));
        }
    }
    return *m_aprobados;
}

} // namespace brumel
