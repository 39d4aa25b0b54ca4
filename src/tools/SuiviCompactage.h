#pragma once
// What ControleBX's compaction window shows of a compaction, without the
// window: the size and date of the database, and at each tick whether the
// compaction program still works (its process is followed, never a file it
// may leave), the width of the progress bar, the dots after "Progression",
// and at its end what happened. One tick is one call.

#include "core/SuiviFerlune.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace controlebx {

class SuiviCompactage {
 public:
  // The database designated, and the snapshot an older compaction program
  // wrote (Temp() + "/s.mdb"), deleted at the opening when left behind.
  SuiviCompactage(QString base, QString copie, int largeurCadre);
  // A compaction under way goes on to its end without the window.
  ~SuiviCompactage();
  SuiviCompactage(const SuiviCompactage&) = delete;
  SuiviCompactage& operator=(const SuiviCompactage&) = delete;

  // The opening: a copy left by an earlier run is deleted, the size and the
  // date of the database are read once, the workstations listed.
  void Ouvrir();

  // " 12 Mo" for 12,500,000 bytes: whole millions, rounded down.
  static QString TexteTaille(qint64 octets);
  QString Taille() const { return TexteTaille(m_taille); }
  QString DateModif() const;

  // Starts the compaction program on the database; false, with Fin()
  // saying why, when it cannot start.
  bool Lancer(const QString& programme);
  // One second of the window's timer: the workstations listed again (an
  // entry left by a process that ended is removed on the way, a live one
  // never), then the program followed. True when the compaction has just
  // ended: Fin() says what happened, size and date are read again.
  bool Tick(const QDateTime& maintenant = QDateTime::currentDateTime());
  SuiviFerlune* Suivi() const { return m_suivi; }
  bool EnCours() const { return m_suivi && m_suivi->EnCours(); }
  const QString& Fin() const { return m_fin; }

  // The lines of the presence entries of the workstations that have the
  // database open, each trimmed.
  const QStringList& Utilisateurs() const { return m_utilisateurs; }
  // False when the designated path names no file that can be measured (the
  // text shown for a MySQL database, a missing file): nothing to compact.
  bool BaseMesurable() const { return m_mesurable; }

  bool BoutonsVisibles() const { return m_boutonsVisibles; }
  // The share of the work done × frame width.
  int LargeurBarre() const { return m_largeurBarre; }
  const QString& Progression() const { return m_progression; }

 private:
  void ListerUtilisateurs(const QDateTime& maintenant);
  void LireFichier();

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
  QPointer<SuiviFerlune> m_suivi;
  bool m_lance = false;
  qint64 m_tailleAvant = 0;
  QString m_fin;
};

}  // namespace controlebx

namespace controlebx {

// The compaction program: "ferlune" beside the running program (where the
// build and the install put every program), then in the four install
// folders of the design: ProgramFiles and ProgramFiles(x86), each with
// "/Brennix/" and "/DunlithV5/". Empty when none is there. dossierProgramme
// is the running program's folder unless a caller names another.
QString ProgrammeCompactage(const QString& dossierProgramme = QString());

// The program set for the installation (key ProgrammeCompactage of
// installation.txt, as the main program's dialog reads it) comes first.

}  // namespace controlebx
