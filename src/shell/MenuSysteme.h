#pragma once
// The system menu: a small pop-up window under the right end of the icon
// band that gathers the administration and tool entries (database,
// synchronisation, users, processes, the phone access server, settings,
// help, about). It fades in over a dark shadow; a light grey bar follows the
// pointer over the entries; resting on "Paramètres" opens the settings
// sub-menu beside it; a click runs the entry and closes the menu.

#include "core/Droits.h"

#include <optional>

#include <QFrame>
#include <QList>
#include <QStringList>
#include <QMap>
#include <QTimer>
#include <functional>

class QLabel;

class MenuSysteme : public QFrame {
  Q_OBJECT

 public:
  // One entry: its index decides what it does; its top in twips; the right
  // that enables it (none: always enabled).
  struct Entree {
    int index;
    const char16_t* libelle;
    int haut;
    std::optional<Droit> droit;
  };
  static const QList<Entree>& Entrees();

  explicit MenuSysteme(QWidget* parent = nullptr);
  ~MenuSysteme() override;

  // The set-up of a load: placed under the main window's right end, entries
  // enabled by the user's rights, the shadow behind it, the fade started.
  void Charger();

  QLabel* TexteMenu(int index) const { return m_textes.value(index); }
  QLabel* ImageSel() const { return m_imageSel; }
  // The settings page that "Paramètres" opens for the current user.
  static int PageParametres();

  // The choice of the vCard files to import (entry 24); empty when
  // cancelled. Replaceable in tests; by default the open dialog.
  using ChoixFichiers = std::function<QStringList()>;
  static ChoixFichiers s_choixFichiers;

  // The folder of the companion programs the menu starts (telvane, aidebx):
  // empty for the program's own folder, where they are built and installed
  // beside it. Set by tests.
  static QString s_dossierProgrammes;

 public Q_SLOTS:
  void TexteMenu_MouseMove(int index);
  void TexteMenu_Click(int index);

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;

 private:
  void PasDuFondu();
  void Executer(int index);

  QMap<int, QLabel*> m_textes;
  QLabel* m_imageSel;
  QTimer m_fondu;
  int m_opacite = 1;
};

// Opens the settings dialog on a page, loading it when needed.
void OuvrirParametres(int page);
// Closes the windows at once from the user's view (hidden, the shadow gone)
// and unloads them once the handler that asked has returned.
void FermerMenus(const QStringList& noms);

// The pointer's events over an entry of a menu: a move or an entry over it
// hovers, a left-button release clicks.
void RelayerSouris(const QEvent* evenement, const std::function<void()>& survol, const std::function<void()>& clic);

// Registers the system menu and its settings sub-menu.
void EnregistrerMenusSysteme();
