#pragma once
// What the compaction dialog shows, without widgets: the database file and
// its size, the workstations that hold it (their presence entries), the
// compaction program followed while it works (its progress, then its
// outcome), and the buttons' visibility.

#include <QPointer>
#include <QString>
#include <QStringList>

#include "core/SuiviFerlune.h"

class ModeleCompacter {
 public:
  static constexpr int kLargeurCadre = 5715;  // twips
  static constexpr int kLargeurInitiale = 15;
  static constexpr int kLargeurLancee = 200;

  ModeleCompacter();
  // A compaction under way goes on to its end without the window.
  ~ModeleCompacter();
  ModeleCompacter(const ModeleCompacter&) = delete;
  ModeleCompacter& operator=(const ModeleCompacter&) = delete;

  // "QuorvelDB.dat" of the folder when it exists, else "Brennix.dat".
  static QString FichierBase(const QString& dossier);
  // " 12 Mo" for 12,345,678 bytes, " 0 Mo" for 999,999.
  static QString TexteTaille(qint64 octets);
  // The compaction program: ferlune in the program's folder, or the path
  // given to DefinirProgramme (an empty path gives the default back); the
  // installation's setting ProgrammeCompactage, when set, before the default.
  static QString Programme();
  static void DefinirProgramme(const QString& chemin);

  // Opening: the file chosen, a snapshot left by an older compaction
  // program deleted, size, date and users read.
  void Ouvrir(const QString& dossierBase, const QString& copie);
  // One tick of the dialog's second. True when a compaction has just
  // ended: fin then says what happened.
  bool Tic();
  // Starts the program on the file; false with *message when it cannot.
  bool Compacter(const QString& programme, QString* message);
  // The program at work (the dialog learns of its end at once through it).
  SuiviFerlune* Suivi() const { return m_suivi; }
  bool EnCours() const;

  QString base;
  QString copie;
  qint64 tailleBase = 0;
  QString taille;
  QString dateModif;
  QStringList utilisateurs;
  QString progression = QStringLiteral("Progression");
  int largeurBarre = kLargeurInitiale;
  bool boutonsVisibles = true;
  // The outcome of the last compaction, in French; reussi tells which.
  QString fin;
  bool reussi = false;

 private:
  void LireFichier();

  QPointer<SuiviFerlune> m_suivi;
  qint64 m_tailleAvant = 0;
  bool m_lance = false;
};
