-- Brumel.mdb: the grade-entry program's own database, shipped with the
-- program. The Aux index is not created here: the program creates it on the
-- first import. Booleans are -1 and 0; dates are the text yyyy/mm/dd.

-- Version of the program this database belongs to (one row).
CREATE TABLE Configuracion (
  VERSION TEXT COLLATE NOCASE
);

-- School centres known on this computer. A centre typed in by the user is
-- inserted with id and name only, so its central code must default to 0
-- (not yet bound to any publication).
CREATE TABLE Centro (
  IdCentro INTEGER PRIMARY KEY,
  NombreCentro TEXT COLLATE NOCASE,
  CodCentroOriginal INTEGER DEFAULT 0,
  CursoEscolar TEXT COLLATE NOCASE
);

-- Teachers known on this computer. The import inserts rows by position, so
-- the column order matters. Contrasena is kept enciphered, as published.
CREATE TABLE Usuario (
  IdUsuario INTEGER PRIMARY KEY,
  CodUsuarioOriginal INTEGER,
  CodCentro INTEGER,
  Nombre TEXT COLLATE NOCASE,
  Contrasena TEXT COLLATE NOCASE
);

-- Register of imported publications, inserted by position as well.
CREATE TABLE Publicacion_Usuario (
  IDPublicacion_Usuario INTEGER PRIMARY KEY,
  CodUsuario INTEGER,
  CodCentro INTEGER,
  CodPublicacionOriginal INTEGER,
  Fecha TEXT COLLATE NOCASE,
  Exportada INTEGER,
  BD TEXT COLLATE NOCASE,
  Evaluacion TEXT COLLATE NOCASE
);
