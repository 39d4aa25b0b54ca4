#pragma once
// What the compaction dialog shows, without widgets: the database file and
// its size, the workstations that hold it (their presence entries), the
// progress of the compaction program followed by the size of its snapshot
// "s.mdb", and the buttons' visibility.

#include <QString>
#include <QStringList>

class ModeleCompacter {
 public:
  static constexpr int kLargeurCadre = 5715;  // twips
  static constexpr int kLargeurInitiale = 15;
  static constexpr int kLargeurLancee = 200;

  // "QuorvelDB.dat" of the folder when it exists, else "Brennix.dat".
  static QString FichierBase(const QString& dossier);
  // " 12 Mo" for 12,345,678 bytes, " 0 Mo" for 999,999.
  static QString TexteTaille(qint64 octets);
  // The compaction program: ferlune in the program's folder, or the path
  // given to DefinirProgramme (an empty path gives the default back); the
  // installation's setting ProgrammeCompactage, when set, before the default.
  static QString Programme();
  static void DefinirProgramme(const QString& chemin);

  // Opening: the file chosen, a leftover snapshot deleted, size, date and
  // users read.
  void Ouvrir(const QString& dossierBase, const QString& copie);
  // One tick of the dialog's second.
  void Tic();
  // Starts the program on the file; false with *message when it cannot.
  bool Compacter(const QString& programme, QString* message);

  QString base;
  QString copie;
  qint64 tailleBase = 0;
  qint64 tailleCopie = 0;
  QString taille;
  QString dateModif;
  QStringList utilisateurs;
  QString progression = QStringLiteral("Progression");
  int largeurBarre = kLargeurInitiale;
  bool boutonsVisibles = true;
};
