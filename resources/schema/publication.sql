-- A publication: the database the school's central system hands to one
-- teacher of one centre, with the catalogue of the centre, the pupils and the
-- grade rows to fill in. Grade entry reads it, updates grade rows and inserts
-- rows only when failed objectives are carried forward; the reports read it.
--
-- Conventions: ids are integers, a reference holding 0 means "none" (or "any"
-- in the restricting columns of Nota), yes/no columns hold -1 and 0, dates are
-- the text yyyy/mm/dd. Columns are listed in the central system's order; for
-- Alumno_MateriaDetalles, Alumno_NumEvaluacion and Evaluacion the order is
-- part of the format, because rows are inserted by position.
--
-- Unqualified column names in the program's joins forbid some columns: for
-- example MateriaDetalles has no NombreMateria and Alumno_Materia no
-- CodMateria. Check the joins before adding a column.

-- ---------------------------------------------------------------------------
-- The publication's teacher, centre and school year
-- ---------------------------------------------------------------------------

-- The teacher the publication was made for (one row): login and password,
-- enciphered by the central system.
CREATE TABLE Usuario (
  IdUsuario INTEGER PRIMARY KEY,
  Login TEXT COLLATE NOCASE,
  Contrasena TEXT COLLATE NOCASE
);

-- The centre of that teacher. Exportar is set to -1 in every row when the
-- publication is exported back.
CREATE TABLE Centro_Usuario (
  CodCentro INTEGER,
  CodUsuario INTEGER,
  Exportar INTEGER,
  PRIMARY KEY (CodCentro, CodUsuario)
);

-- School year and centre name (one row, no key).
CREATE TABLE CursoEscolar (
  Nombre TEXT COLLATE NOCASE,
  NombreCentro TEXT COLLATE NOCASE
);

-- Teaching staff. CodUsuario is the central user code of a teacher; every row
-- carries the central code of this publication in codPublicacion.
CREATE TABLE Personal (
  IDPersonal INTEGER PRIMARY KEY,
  CodUsuario INTEGER,
  codPublicacion INTEGER,
  Nombre TEXT COLLATE NOCASE,
  Apellido1 TEXT COLLATE NOCASE,
  Apellido2 TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- Organisation of the centre
-- ---------------------------------------------------------------------------

-- Teaching types (ESO, Bachillerato...). Ids 1 and 2 are infant and primary
-- education, 3 is ESO; the reports choose their layout by these ids.
CREATE TABLE TipoEnsenanza (
  IDTipoEnsenanza INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE,
  Orden INTEGER
);

-- Courses of a teaching type. Promocion: 0 no promotion decision, 1
-- "Promoción", 2 "Promoción al título". RE_AC: the final sheet records a
-- support measure per subject.
CREATE TABLE Curso (
  IDCurso INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE,
  CodTipoEnsenanza INTEGER,
  Orden INTEGER,
  Promocion INTEGER,
  RE_AC INTEGER
);

-- Class sections. CodTutor is the tutor's IDPersonal; CodModelo restricts the
-- grades offered; Seguimiento enables recovery grades; AcumularObjetivos
-- carries failed objectives into the next evaluation.
CREATE TABLE Seccion (
  IDSeccion INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE,
  CodCurso INTEGER,
  CodTutor INTEGER,
  CodModelo INTEGER,
  Seguimiento INTEGER,
  AcumularObjetivos INTEGER,
  Rama TEXT COLLATE NOCASE
);

-- Evaluation periods. Orden orders the ordinary periods in time and, apart,
-- the final ones among themselves.
CREATE TABLE NumEvaluacion (
  IDNumEvaluacion INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE,
  Orden INTEGER,
  Final INTEGER,
  Extraordinaria INTEGER
);

-- The evaluation periods each section takes part in, with the date of the
-- evaluation session.
CREATE TABLE Seccion_NumEvaluacion (
  CodSeccion INTEGER,
  CodNumEvaluacion INTEGER,
  Fecha TEXT COLLATE NOCASE,
  PRIMARY KEY (CodSeccion, CodNumEvaluacion)
);

-- Pupils, shown as "surnames, name" and ordered by their roll number
-- OrdenSeccion.
CREATE TABLE Alumno (
  IDAlumno INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE,
  Apellido_1 TEXT COLLATE NOCASE,
  Apellido_2 TEXT COLLATE NOCASE,
  CodSeccion INTEGER,
  CodCurso INTEGER,
  OrdenSeccion INTEGER
);

-- The pupils of each section, with the support measure the pupil follows.
CREATE TABLE Seccion_Alumno (
  CodSeccion INTEGER,
  CodAlumno INTEGER,
  RE_AC_DIV INTEGER,
  PRIMARY KEY (CodSeccion, CodAlumno)
);

-- ---------------------------------------------------------------------------
-- Grading systems and grades
-- ---------------------------------------------------------------------------

-- One grading system per teaching type. Recuperaciones: recovery grades exist;
-- Objetivos: subjects are graded by objectives too.
CREATE TABLE SistemaCalificacion (
  IDSistemaCalificacion INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE,
  CodTipoEnsenanza INTEGER,
  Recuperaciones INTEGER,
  Objetivos INTEGER
);

-- Kinds of subject row of a grading system. CodEspecificarTipoMateria: 1
-- graded subject, 2 objective or part of a subject (the reports list it
-- under its subject), 3 value or attitude item, 4 the grade kinds the final
-- sheet offers to subjects of other kinds, 5 tutor observation. A main row of
-- any other kind is a subject shown without grades.
CREATE TABLE TipoMateria (
  IDTipoMateria INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE,
  CodSistemaCalificacion INTEGER,
  CodEspecificarTipoMateria INTEGER
);

-- Grade kinds of a subject-row kind. Orden is the grid column the kind fills
-- and Nombre its heading; Abreviatura -1 marks the kinds of the subjects grid
-- and of the final sheet, 0 those of the values grid. Materia, Observacion
-- and Evaluacion select the kinds of subjects (-1, 0, -1) and of objectives
-- (0, -1, -1).
CREATE TABLE TipoNota (
  IDTipoNota INTEGER PRIMARY KEY,
  Nombre TEXT COLLATE NOCASE,
  Orden INTEGER,
  Abreviatura INTEGER,
  CodTipoMateria INTEGER,
  Materia INTEGER,
  Observacion INTEGER,
  Evaluacion INTEGER
);

-- The grades that may be chosen. The Cod* columns restrict a grade to one
-- section model, course, evaluation, subject or teacher (0 = any). A grade
-- with NotaExcepcional -1 is never offered; it is only given by the central
-- system.
CREATE TABLE Nota (
  IDNota INTEGER PRIMARY KEY,
  Descripcion TEXT COLLATE NOCASE,
  DescripcionCorta TEXT COLLATE NOCASE,
  Abreviatura TEXT COLLATE NOCASE,
  Aprobado INTEGER,
  NotaExcepcional INTEGER,
  CodSistemaCalificacion INTEGER,
  CodTipoNota INTEGER,
  CodModelo INTEGER,
  CodCurso INTEGER,
  CodNumEvaluacion INTEGER,
  CodMateria INTEGER,
  CodPersonal INTEGER
);

-- The tutor observations offered for a course and an evaluation; CodNota is
-- the Nota id stored when one is chosen.
CREATE TABLE ObsTutor (
  CodCurso INTEGER,
  CodNumEvaluacion INTEGER,
  CodNota INTEGER,
  DescripcionNota TEXT COLLATE NOCASE
);

-- ---------------------------------------------------------------------------
-- Subjects and the pupils' grade rows
-- ---------------------------------------------------------------------------

-- A subject, objective or value item as taught in one section. CodMateria is
-- the central subject id; CodPersonal and CodPersonalAsociado are its teacher
-- and a second teacher (IDPersonal, 0 = none).
CREATE TABLE MateriaDetalles (
  IDMateriaDetalles INTEGER PRIMARY KEY,
  CodMateria INTEGER,
  CodSeccion INTEGER,
  CodPersonal INTEGER,
  CodPersonalAsociado INTEGER,
  CodTipoMateria INTEGER
);

-- The names under which each pupil takes a subject row. An objective names
-- its subject in CodMateriaDetallesAsociada and its evaluation in
-- CodNumEvaluacion; CodEspecificarTipoMateria repeats the row's kind.
CREATE TABLE Alumno_Materia (
  CodAlumno INTEGER,
  CodMateriaDetalles INTEGER,
  CodMateriaDetallesAsociada INTEGER,
  NombreMateria TEXT COLLATE NOCASE,
  CodNumEvaluacion INTEGER,
  CodEspecificarTipoMateria INTEGER
);

-- One row per pupil and subject row: for every evaluation (CodNumEvaluacion
-- 0) or for one (objectives always name one). Nine columns in this order; the
-- two marks are kept for the central system, and rows added by grade entry
-- carry -1, -1 and NotaExcepcional 0. NotaExcepcional -1: the pupil has an
-- exceptional final grade in EvaluacionActa for this row.
CREATE TABLE Alumno_MateriaDetalles (
  IDAlumno_MateriaDetalles INTEGER PRIMARY KEY,
  CodAlumno INTEGER,
  CodMateriaDetalles INTEGER,
  CodMateriaDetallesAsociada INTEGER,
  CodNumEvaluacion INTEGER,
  Orden INTEGER,
  Marca1 INTEGER,
  Marca2 INTEGER,
  NotaExcepcional INTEGER
);

-- One row per pupil and evaluation: absences, lateness, the tutor's
-- observation and the promotion decision (1 promotes, 2 does not, 0 none).
-- Eight columns in this order; rows added by grade entry carry 0 in columns
-- 4 to 7 and -1 in the last.
CREATE TABLE Alumno_NumEvaluacion (
  IDAlumno_NumEvaluacion INTEGER PRIMARY KEY,
  CodAlumno INTEGER,
  CodNumEvaluacion INTEGER,
  Ausencias INTEGER,
  Retrasos INTEGER,
  CodNotaObservacion INTEGER,
  Promocion INTEGER,
  Marca INTEGER
);

-- Grades of a pupil's subject row in an ordinary evaluation: the grade and
-- the attitude, observation, concept and procedure grades, the same five
-- given in recovery, and the recovery state 0 to 3. Sixteen columns in this
-- order; rows added by grade entry carry 0 in columns 4 to 15 and -1 in the
-- last.
CREATE TABLE Evaluacion (
  IDEvaluacion INTEGER PRIMARY KEY,
  CodAlumno_MateriaDetalles INTEGER,
  CodNumEvaluacion INTEGER,
  Evaluado INTEGER,
  CodNota INTEGER,
  CodNotaActitud INTEGER,
  CodNotaObservacion INTEGER,
  CodNotaConcepto INTEGER,
  CodNotaProcedimiento INTEGER,
  CodNotaR INTEGER,
  CodNotaActitudR INTEGER,
  CodNotaObservacionR INTEGER,
  CodNotaConceptoR INTEGER,
  CodNotaProcedimientoR INTEGER,
  Recuperacion INTEGER,
  Marca INTEGER
);

-- Grades of a pupil's subject row in a final evaluation. RE_AC_DIV is the
-- support measure: 0 none, 1 refuerzo educativo, 2 adaptación curricular,
-- 3 diversificación.
CREATE TABLE EvaluacionActa (
  IDEvaluacionActa INTEGER PRIMARY KEY,
  CodAlumno_MateriaDetalles INTEGER,
  CodNumEvaluacion INTEGER,
  Evaluado INTEGER,
  CodNota INTEGER,
  CodNotaObservacion INTEGER,
  RE_AC_DIV INTEGER
);

-- ---------------------------------------------------------------------------
-- Subjects pending from earlier courses (a publication may lack these)
-- ---------------------------------------------------------------------------

-- A pupil's pending subject: CodMatDet is the subject as taught in a section
-- of an earlier course; Orden places it among the pupil's pending subjects.
CREATE TABLE AlumnoPte_MatDet (
  IDAlumnoPte_MatDet INTEGER PRIMARY KEY,
  CodAlumno INTEGER,
  CodMatDet INTEGER,
  Orden INTEGER
);

-- Grades of a pending subject in an ordinary evaluation (no recovery grades).
CREATE TABLE EvaluacionPte (
  IDEvaluacionPte INTEGER PRIMARY KEY,
  CodAlumnoPte_MatDet INTEGER,
  CodNumEvaluacion INTEGER,
  Evaluado INTEGER,
  CodNota INTEGER,
  CodNotaActitud INTEGER,
  CodNotaObservacion INTEGER,
  CodNotaConcepto INTEGER,
  CodNotaProcedimiento INTEGER
);

-- Grades of a pending subject in a final evaluation.
CREATE TABLE EvaluacionActaPte (
  IDEvaluacionActaPte INTEGER PRIMARY KEY,
  CodAlumnoPte_MatDet INTEGER,
  CodNumEvaluacion INTEGER,
  Evaluado INTEGER,
  CodNota INTEGER,
  CodNotaObservacion INTEGER,
  RE_AC_DIV INTEGER
);
