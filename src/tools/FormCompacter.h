#pragma once
// ControleBX's compaction window: the designated database (path, size,
// date), the workstations that have it open, the button that starts the
// compaction program on it, and its progress followed once a second by the
// size of the copy the program writes. The window only starts and watches:
// closing it does not stop the compaction.
//
// Its name never clashes with the main program's dialog of the same name:
// this one lives in namespace controlebx.

#include "tools/SuiviCompactage.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QTimer;

namespace remote {
class BoutonDNL;
}

namespace controlebx {

class FormCompacter : public QWidget {
  Q_OBJECT

 public:
  // The frame of the progress bar, 5715 twips wide.
  static int LargeurCadre();

  // base: the path box's text of the main window. copie: the compacted
  // copy the compaction program writes ("s.mdb" of the private temporary
  // folder unless a test names another).
  explicit FormCompacter(const QString& base, const QString& copie = QString(), QWidget* parent = nullptr);

  // The opening: shown, a leftover copy deleted, size, date and users read,
  // the timer started.
  void Form_Load();
  // One tick of Timer1.
  void Timer1_Timer();

  const SuiviCompactage& Suivi() const { return m_suivi; }
  QLabel* BaseActuelle() const { return m_baseActuelle; }
  QLabel* Taille() const { return m_taille; }
  QLabel* DateModif() const { return m_dateModif; }
  QLabel* Progression() const { return m_progression; }
  QListWidget* ListeUtils() const { return m_listeUtils; }
  QWidget* Shape1() const { return m_cadre; }
  QWidget* Image1() const { return m_barre; }
  remote::BoutonDNL* BoutonDNL1() const { return m_compacter; }
  remote::BoutonDNL* BoutonDNL2() const { return m_fermer; }
  QTimer* Timer1() const { return m_timer; }

 private:
  void Compacter();
  void Montrer();

  QString m_base;
  SuiviCompactage m_suivi;
  QLabel* m_baseActuelle;
  QLabel* m_taille;
  QLabel* m_dateModif;
  QLabel* m_progression;
  QListWidget* m_listeUtils;
  QWidget* m_cadre;
  QWidget* m_barre;
  remote::BoutonDNL* m_compacter;
  remote::BoutonDNL* m_fermer;
  QTimer* m_timer;
};

}  // namespace controlebx
