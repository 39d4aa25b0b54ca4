#pragma once
// ControleBX's window: which database the main program would open on this
// workstation, the choice of another file, the removal of the redirection
// to a shared folder, the stop of the running programs and the compaction
// window. The work on files and processes is ControleBase's.

#include "tools/ControleBase.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class Base;
class QFileDialog;
class QLineEdit;

namespace remote {
class BoutonDNL;
}

namespace controlebx {

class FormCompacter;
class LienControle;

class FormControleBX : public QWidget {
  Q_OBJECT

 public:
  // The colours of the links: available, and grey for a MySQL database.
  static const QColor kCouleurLien;
  static const QColor kCouleurLienGris;
  static const QColor kCouleurDescription;

  // Shows the file dialog and returns the file chosen, empty when it was
  // cancelled. Tests put their own in its place.
  using ChoixFichier = std::function<QString(QFileDialog& dialogue)>;
  static void DefinirChoixFichier(ChoixFichier choix);
  // The dialog of "...": not the desktop's own, one existing file,
  // "Brennix*.dat" matched whatever the case.
  static std::unique_ptr<QFileDialog> CreerDialogueSelection(QWidget* parent);

  explicit FormControleBX(QWidget* parent = nullptr);
  ~FormControleBX() override;

  // The opening: the database located.
  void Form_Load();
  // Opens the database named in the path box; nullptr when it cannot be
  // opened. The installation's password (ReglagesBase::motDePasse) has no
  // use with SQLite, whose files are protected by their folder.
  std::shared_ptr<Base> OuvrirBase() const;

  ControleBase& Controle() { return m_controle; }
  QLineEdit* BaseActuelle() const { return m_baseActuelle; }
  remote::BoutonDNL* BoutonDNL1() const { return m_fermer; }
  remote::BoutonDNL* BoutonDNL2() const { return m_choisir; }
  LienControle* Label2() const { return m_lienRedirection; }
  LienControle* Label4() const { return m_lienCompacter; }
  LienControle* Label9() const { return m_lienArreter; }
  FormCompacter* Compacteur() const;

 Q_SIGNALS:
  // "Fermer": every window is closed, the program ends.
  void FinDemandee();

 private:
  void Choisir();
  void Compacter();
  void Arreter();
  void Fermer();
  void Montrer();

  ControleBase m_controle;
  QLineEdit* m_baseActuelle;
  remote::BoutonDNL* m_choisir;
  remote::BoutonDNL* m_fermer;
  LienControle* m_lienRedirection;
  LienControle* m_lienCompacter;
  LienControle* m_lienArreter;
  QPointer<FormCompacter> m_compacteur;
  bool m_arretEnCours = false;
};

}  // namespace controlebx
