#pragma once
// What ControleBX's compaction window shows of a compaction, without the
// window: the size and date of the database, and at each tick whether the
// compacted copy exists (a compaction is running), the width of the
// progress bar and the dots after "Progression". One tick is one call.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace controlebx {

class SuiviCompactage {
 public:
  // The database designated, and the compacted copy the compaction program
  // writes (Temp() + "/s.mdb" in the program).
  SuiviCompactage(QString base, QString copie, int largeurCadre);

  // The opening: a copy left by an earlier run is deleted, the size and the
  // date of the database are read once, the workstations listed.
  void Ouvrir();

  // " 12 Mo" for 12,500,000 bytes: whole millions, rounded down.
  static QString TexteTaille(qint64 octets);
  QString Taille() const { return TexteTaille(m_taille); }
  QString DateModif() const;

  // One second of the window's timer: the workstations listed again (an
  // entry left by a process that ended is removed on the way, a live one
  // never), then the copy watched.
  void Tick(const QDateTime& maintenant = QDateTime::currentDateTime());

  // The lines of the presence entries of the workstations that have the
  // database open, each trimmed.
  const QStringList& Utilisateurs() const { return m_utilisateurs; }
  // False when the designated path names no file that can be measured (the
  // text shown for a MySQL database, a missing file): nothing to compact.
  bool BaseMesurable() const { return m_mesurable; }

  bool BoutonsVisibles() const { return m_boutonsVisibles; }
  // Copy size ÷ database size × frame width, with no upper bound.
  int LargeurBarre() const { return m_largeurBarre; }
  const QString& Progression() const { return m_progression; }

 private:
  void ListerUtilisateurs(const QDateTime& maintenant);

  QString m_base;
  QString m_copie;
  int m_largeurCadre;
  qint64 m_taille = 0;
  QDateTime m_date;
  bool m_mesurable = false;
  QStringList m_utilisateurs;
  bool m_boutonsVisibles = true;
  int m_largeurBarre = 1;
  QString m_progression = QStringLiteral("Progression");
};

}  // namespace controlebx

namespace controlebx {

// The compaction program: "ferlune" beside the running program (where the
// build and the install put every program), then in the four install
// folders of the design: ProgramFiles and ProgramFiles(x86), each with
// "/Brennix/" and "/DunlithV5/". Empty when none is there. dossierProgramme
// is the running program's folder unless a caller names another.
QString ProgrammeCompactage(const QString& dossierProgramme = QString());

// Starts it on the database, the path one argument however many blanks it
// holds; false (and nothing started, nothing said) without the program.
// The program set for the installation (key ProgrammeCompactage of
// installation.txt, as the main program's dialog reads it) comes first.
bool LancerCompactage(const QString& base, const QString& dossierProgramme = QString());

}  // namespace controlebx
