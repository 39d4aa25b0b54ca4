/*
 * Assembles the word-processor surface and links its pieces: menu bar, tool bar, button bar,
 * ruler, text and status bar over one document. Tool bar clicks go by key to Action, which calls
 * the editor, the preview or a replaceable callback. Editor signals go to m_operations, which
 * keeps the state of the delete-field button and of the tool bar; MontrerBouton and
 * ActualiserBarreTx then copy that state onto the widgets. Changes of margins or of the active
 * part pass through MiseEnPageChangee.
 */
#include "templates/CadreTraitementTexte.h"

#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "platform/traitementtexte/BarreBoutonsTx.h"
#include "platform/traitementtexte/RegleTx.h"
#include "templates/BarreEtatTx.h"
#include "templates/ImagesBarreTx.h"
#include "templates/SortiesDocument.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// cle serves twice: as the action's object name, by which Bouton finds it, and as the value Action
// branches on. A key renamed here must be renamed in both uses. bulle is read as UTF-8 because of
// its accents.
struct BoutonBarre {
  const char* cle;
  const char* bulle;
  const char* icone;  // name in the desktop's icon theme
};

// Keys and tooltips of the tool bar; a null key is a separator.
constexpr BoutonBarre kBarre[] = {
    {"New", "New", "document-new"},
    {"Open", "Open", "document-open"},
    {"Save", "Save", "document-save"},
    {nullptr, nullptr, nullptr},
    {"Print", "Imprimer", "document-print"},
    {"PrintPreview", "Aperçu avant impression", "document-print-preview"},
    {nullptr, nullptr, nullptr},
    {"Cut", "Couper", "edit-cut"},
    {"Copy", "Copier", "edit-copy"},
    {"Paste", "Coller", "edit-paste"},
    {"Delete", "Effacer", "edit-delete"},
    {nullptr, nullptr, nullptr},
    {"Undo", "Annuler derniere action", "edit-undo"},
    {"Redo", "Refaire", "edit-redo"},
    {"Find", "Rechercher", "edit-find"},
    {nullptr, nullptr, nullptr},
    {"MarginsPaper", "Mise en page", "document-page-setup"},
    {"HeaderFooter", "Entêtes et pieds de pages", "view-split-top-bottom"},
    {"Columns", "Colonnes", "view-split-left-right"},
    {"PageBorders", "Borudures de page", "format-border-set-all"},
};

// Captions and keys of the menu bar.
constexpr std::pair<const char*, const char*> kMenus[] = {
    {"Fichier", "Fichier"},   {"Edition", "Edition"},       {"Affichage", "Affichage"},
    {"Insertion", "Insertion"}, {"Mise en Forme", "Mef"}, {"Tableau", "Tableau"},
};

}  // namespace

CadreTraitementTexte::CadreTraitementTexte(QWidget* parent)
    : QWidget(parent),
      m_document(new DocumentTx(this)),
      m_editeur(new EditeurTx(this)),
      m_barre(new QToolBar(this)),
      m_menus(new QToolBar(this)),
      m_supprimer(new QToolButton(this)),
      m_boutons(new BarreBoutonsTx(*m_editeur, this)),
      m_regle(new RegleTx(*m_editeur, this)),
      m_etat(new BarreEtatTx(*m_document, *m_editeur, this)) {
  m_editeur->setObjectName(QStringLiteral("MyTX"));
  m_barre->setObjectName(QStringLiteral("TbTX"));
  m_menus->setObjectName(QStringLiteral("TBMenuTx"));
  m_supprimer->setObjectName(QStringLiteral("DeleteFieldBtn"));
  m_editeur->Attacher(m_document);
  m_operations = std::make_unique<DocumentModeleTx>(*m_document, *m_editeur);
  m_operations->ChoisirFichier = [this]() -> std::optional<QString> {
    const QString fichier = DialoguesFichier::OuvrirFichier(
        this, QStringLiteral("Importer un fichier"), QString(),
        QStringLiteral("Microsoft Word (*.docx);;Microsoft Word 97-2003 (*.doc);;Rich Text Format (*.rtf);;"
                       "Modele Quorvel (*.qrvtx)"));
    // The dialog gives an empty string when it is cancelled; it is turned into nullopt so that no
    // empty path is taken for a choice.
    if (fichier.isEmpty()) return std::nullopt;
    return fichier;
  };
  // This callback and the next are defaults that can be replaced; Action tests each before calling
  // it, so an empty one makes its buttons do nothing.
  RechercherRemplacer = [this] { m_editeur->FindReplace(1); };
  MiseEnPage = [this](int onglet) {
    m_editeur->SectionFormatDialog(onglet);
    // The dialog's outcome is not read, so the text width, ruler and status bar are refreshed even
    // when nothing was changed.
    MiseEnPageChangee();
  };
  m_operations->Sablier = [this](bool sablier) {
    if (sablier) setCursor(Qt::WaitCursor);
    else unsetCursor();
  };

  for (const auto& [legende, cle] : kMenus) {
    QAction* action = m_menus->addAction(QString::fromUtf8(legende));
    action->setObjectName(QString::fromLatin1(cle));
    action->setToolTip(QString::fromUtf8(legende));
    connect(action, &QAction::triggered, this, [this, action] {
      // Passes the caption, not the key: the fifth menu sends "Mise en Forme", though its object
      // name is "Mef".
      if (ShowMenu) ShowMenu(action->text());
    });
  }
  for (const BoutonBarre& bouton : kBarre) {
    if (!bouton.cle) {
      QAction* separateur = m_barre->addSeparator();
      // The first separator belongs to the hidden file buttons.
      if (m_barre->actions().size() == 4) separateur->setVisible(false);
      continue;
    }
    const QString bulle = QString::fromUtf8(bouton.bulle);
    const QString cle = QString::fromLatin1(bouton.cle);
    // The desktop theme's icon comes first; the built-in image for the key serves when the theme
    // has none.
    QAction* action = m_barre->addAction(QIcon::fromTheme(QString::fromLatin1(bouton.icone), ImagesBarreTx::Image(cle)), bulle);
    action->setObjectName(QString::fromLatin1(bouton.cle));
    action->setToolTip(bulle);
    connect(action, &QAction::triggered, this, [this, cle = QString::fromLatin1(bouton.cle)] { Action(cle); });
  }
  // Must follow the loop: Bouton's result is used unchecked here, and before the actions exist it
  // would be null.
  for (const char* cle : {"New", "Open", "Save"}) Bouton(QString::fromLatin1(cle))->setVisible(false);
  for (const auto& [cle, actif] : m_operations->BoutonsBarre())
    if (QAction* action = Bouton(cle)) action->setEnabled(actif);
  m_barre->setToolButtonStyle(Qt::ToolButtonIconOnly);

  m_supprimer->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  m_supprimer->setToolTip(QStringLiteral("Supprimer le champ"));
  m_supprimer->resize(Twips::VersPixels(BoutonSupprimerChamp::Largeur), Twips::VersPixels(BoutonSupprimerChamp::Hauteur));
  // The button is in no layout: it floats over the text, and MontrerBouton alone places and shows
  // it afterwards.
  m_supprimer->hide();
  m_supprimer->setEnabled(false);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  disposition->addWidget(m_menus);
  disposition->addWidget(m_barre);
  disposition->addWidget(m_boutons);
  disposition->addWidget(m_regle);
  // The stretch of 1 gives the text the height that the bars leave.
  disposition->addWidget(m_editeur, 1);
  disposition->addWidget(m_etat);
  m_editeur->SetLargeurDePage(true);
  connect(m_regle, &RegleTx::MargesChangees, this, &CadreTraitementTexte::MiseEnPageChangee);
  // A document loaded brings its own page set-up.
  connect(m_document, &DocumentTx::PartieActiveChangee, this, &CadreTraitementTexte::MiseEnPageChangee);

  connect(m_editeur, &EditeurTx::FieldClicked, this, [this](int id) {
    // The text's origin in this frame, in twips, is handed over before FieldClicked runs. It is
    // read at each click because the layout can move the editor.
    m_operations->GaucheTexte = Twips::DepuisPixels(m_editeur->geometry().left());
    m_operations->HautTexte = Twips::DepuisPixels(m_editeur->geometry().top());
    m_operations->FieldClicked(id);
    MontrerBouton();
  });
  connect(m_editeur, &EditeurTx::FieldLeft, this, [this] {
    m_operations->FieldLeft();
    MontrerBouton();
  });
  connect(m_editeur, &EditeurTx::Click, this, [this] {
    m_operations->Click();
    MontrerBouton();
    // A click can also change which commands apply, so the tool bar is refreshed along with the
    // button.
    ActualiserBarreTx();
  });
  // The list compiles only because the three signals have the same signature; one with other
  // parameters needs its own connect.
  for (auto signal : {&EditeurTx::ObjectClicked, &EditeurTx::ObjectDeleted, &EditeurTx::PosChange})
    connect(m_editeur, signal, this, &CadreTraitementTexte::ActualiserBarreTx);
  // Another template or another part shown: the field the button was over
  // is not on screen any more.
  connect(m_document, &DocumentTx::PartieActiveChangee, this, [this] {
    // RangerBouton changes only the recorded state; the widget follows at MontrerBouton.
    m_operations->RangerBouton();
    MontrerBouton();
  });
  connect(m_supprimer, &QToolButton::clicked, this, [this] {
    m_operations->TxSupprimerChampCourant();
    MontrerBouton();
  });
}

CadreTraitementTexte::~CadreTraitementTexte() {
  // The text goes before the document it shows.
  m_operations.reset();
  // Deleting a child takes it off its parent's list, so QWidget's destructor does not delete it
  // again.
  delete m_editeur;
}

// Separators carry no object name and match no key of the table. An unknown key gives null, which
// callers looping over BoutonsBarre have to test.
QAction* CadreTraitementTexte::Bouton(const QString& cle) const {
  for (QAction* action : m_barre->actions()) {
    if (action->objectName() == cle) return action;
  }
  return nullptr;
}

void CadreTraitementTexte::Action(const QString& cle) {
  if (cle == QLatin1String("Print")) {
    if (Imprimer) Imprimer();
  } else if (cle == QLatin1String("PrintPreview")) {
    DocumentGenere document;
    // The preview is given the document being edited, so it covers changes not yet saved.
    document.document = m_document;
    SortiesDocument::AfficherApercu(document);
  } else if (cle == QLatin1String("Cut")) {
    // Clip's argument picks the operation: 1 cuts, 2 copies, 3 pastes and 4 deletes.
    m_editeur->Clip(1);
  } else if (cle == QLatin1String("Copy")) {
    m_editeur->Clip(2);
  } else if (cle == QLatin1String("Paste")) {
    m_editeur->Clip(3);
  } else if (cle == QLatin1String("Delete")) {
    m_editeur->Clip(4);
  } else if (cle == QLatin1String("Undo")) {
    m_editeur->undo();
  } else if (cle == QLatin1String("Redo")) {
    m_editeur->redo();
  } else if (cle == QLatin1String("Find")) {
    if (RechercherRemplacer) RechercherRemplacer();
  } else {
    // The position in this list is the tab number passed on to SectionFormatDialog: "MarginsPaper"
    // opens 0, "Columns" opens 2. The order must therefore match the dialog's tabs. A key not
    // listed gives -1 and is ignored.
    const QStringList onglets = {QStringLiteral("MarginsPaper"), QStringLiteral("HeaderFooter"),
                                 QStringLiteral("Columns"), QStringLiteral("PageBorders")};
    const qsizetype onglet = onglets.indexOf(cle);
    if (onglet >= 0 && MiseEnPage) MiseEnPage(static_cast<int>(onglet));
  }
  // "New", "Open" and "Save" do nothing.
}

void CadreTraitementTexte::ActualiserBarreTx() {
  // Recomputes the states first; the loop would otherwise copy the previous ones onto the buttons.
  m_operations->ActualiserBarreTx();
  for (const auto& [cle, actif] : m_operations->BoutonsBarre()) {
    if (QAction* action = Bouton(cle)) action->setEnabled(actif);
  }
}

void CadreTraitementTexte::MiseEnPageChangee() {
  m_editeur->AjusterLargeurTexte();
  m_regle->update();
  // Only scheduled, so that a run of margin changes ends in a single new page layout.
  m_etat->Planifier();
}

void CadreTraitementTexte::MontrerBouton() {
  const BoutonSupprimerChamp& etat = m_operations->Bouton();
  // The top is held at 0 so that a button placed above the frame's edge stays visible.
  m_supprimer->move(Twips::VersPixels(etat.gauche), std::max(0, Twips::VersPixels(etat.haut)));
  m_supprimer->setEnabled(etat.actif);
  m_supprimer->setVisible(etat.visible);
  // The text and the bars are siblings of the button and could cover it, so it is brought to the
  // front each time it is shown.
  if (etat.visible) m_supprimer->raise();
}
