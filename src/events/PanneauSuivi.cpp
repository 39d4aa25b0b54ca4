/*
 * Builds the follow-up pane and drives the cycle from journal to tree: InitSuivi reads the company
 * shown through callbacks, lets a ChargeurSuivi produce nodes, and AfficherNoeuds turns them into
 * tree items indexed by key. Mouse events on the tree's viewport pass through eventFilter, which
 * records the button at press and selects at release. That selection, kept as a key in m_nodeSel,
 * is what the menu entries and the double click act on later. Journal changes announced by the
 * Notificateur lead back to InitSuivi, while quick entry either writes an event directly or hands
 * its text to the event editor.
 */
#include "events/PanneauSuivi.h"

#include "core/Notificateur.h"
#include "core/Rafraichissement.h"
#include "mail/NomsMail.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "events/ModEvenements.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "sales/NomsVentes.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Each item carries its node key under this role, since m_noeuds only leads from key to item and a
// click starts from the item.
constexpr int kRoleCle = Qt::UserRole;

// The database holds no company yet (a read that fails says nothing).
bool BaseSansSociete() {
  // EXISTS gives one row holding 0 or 1 even when the table is empty, so a value that is not found
  // means a failed read. Both that and a base that does not open answer false, and
  // ValiderSaisie_Click then asks for a contact instead of calling the base empty.
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const ValeurLue lue = base->Valeur(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Societes)"));
  return lue.Trouvee() && lue.valeur.toInt() == 0;
}

QToolButton* Image(QWidget* parent, const QString& nom, const QString& texte, const QString& bulle) {
  auto* bouton = new QToolButton(parent);
  bouton->setObjectName(nom);
  bouton->setText(texte);
  bouton->setToolTip(bulle);
  bouton->setAutoRaise(true);
  return bouton;
}

// Grey is a state here, not only a look: the colour AfficherNoeuds gave the item is read back to
// tell the lines that do not react to clicks. Changing how those lines are drawn therefore changes
// what they do. A null item counts as not grey.
bool EstGris(const QTreeWidgetItem* noeud) { return noeud && noeud->foreground(0).color().rgb() == Suivi::kGris; }

}  // namespace

// The children are created in the initialiser list in the order the class declares them, which
// matters because some are parents of later ones: m_cadreSaisie must exist before m_shapeS, and
// m_shapeS before m_texteSaisi. Signals are connected last, once every widget they touch is in
// place.
PanneauSuivi::PanneauSuivi(SocieteSuivie societe, QWidget* parent)
    : QWidget(parent),
      m_societe(std::move(societe)),
      m_legende(new QLabel(QStringLiteral("Suivi"), this)),
      m_recherche(new QLineEdit(this)),
      m_loupe(Image(this, QStringLiteral("LoupeRechS"), QStringLiteral("Chercher"), QStringLiteral("Rechercher dans le suivi"))),
      m_reinit(Image(this, QStringLiteral("ReinitSuivi"), QStringLiteral("↺"), QStringLiteral("Tout le suivi"))),
      m_liste(new QTreeWidget(this)),
      m_cadreSaisie(new QFrame(this)),
      m_shapeS(new QFrame(m_cadreSaisie)),
      m_texteSaisi(new QLineEdit(m_shapeS)),
      m_validerSaisie(Image(m_cadreSaisie, QStringLiteral("ValiderSaisie"), QStringLiteral("✓"), QStringLiteral("Valider"))),
      m_infoEvt(new QLabel(m_cadreSaisie)),
      m_nouveau(Image(m_cadreSaisie, QStringLiteral("NouveauSuivi"), QStringLiteral("+"), QStringLiteral("Nouvel évènement"))) {
  setObjectName(QStringLiteral("PanneauSuivi"));
  m_legende->setObjectName(QStringLiteral("Label5"));
  m_recherche->setObjectName(QStringLiteral("RechercheS"));
  m_liste->setObjectName(QStringLiteral("ListeSuivi"));
  m_liste->setHeaderHidden(true);
  // The column grows with its longest line and does not stretch to the pane, so a long event text
  // scrolls sideways instead of being cut.
  m_liste->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_liste->header()->setStretchLastSection(false);
  // A plain hover reaches the filter too.
  m_liste->viewport()->setMouseTracking(true);
  // Mouse events of an item view arrive at its viewport, not at the view itself, so the filter
  // goes there; eventFilter compares against the same object.
  m_liste->viewport()->installEventFilter(this);
  m_cadreSaisie->setObjectName(QStringLiteral("CadreSaisie"));
  m_texteSaisi->setObjectName(QStringLiteral("TexteSaisi"));
  m_texteSaisi->setPlaceholderText(QStringLiteral("Nouvel évènement"));
  m_texteSaisi->setFrame(false);
  m_texteSaisi->installEventFilter(this);
  m_shapeS->setObjectName(QStringLiteral("ShapeS"));
  auto* cadre = new QHBoxLayout(m_shapeS);
  cadre->setContentsMargins(2, 2, 2, 2);
  cadre->addWidget(m_texteSaisi);
  // Gives the frame its resting border. The object name set above must come with it, as the style
  // rule selects the frame by that name.
  MarquerFocusSaisie(false);
  m_infoEvt->setObjectName(QStringLiteral("InfoEvt"));
  // A long reading is cut at the pane's edge rather than widening the pane.
  m_infoEvt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The search controls start hidden; InitSuivi shows them once a load brings more than one entry,
  // and nothing in this class hides them again.
  for (QWidget* controle : {static_cast<QWidget*>(m_legende), static_cast<QWidget*>(m_recherche),
                            static_cast<QWidget*>(m_loupe)})
    controle->hide();

  auto* haut = new QHBoxLayout;
  haut->addWidget(m_legende);
  haut->addWidget(m_recherche, 1);
  haut->addWidget(m_loupe);
  haut->addWidget(m_reinit);
  auto* saisie = new QGridLayout(m_cadreSaisie);
  saisie->setContentsMargins(0, 0, 0, 0);
  saisie->addWidget(m_shapeS, 0, 0);
  saisie->addWidget(m_validerSaisie, 0, 1);
  saisie->addWidget(m_nouveau, 0, 2);
  saisie->addWidget(m_infoEvt, 1, 0, 1, 3);
  saisie->setColumnStretch(0, 1);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addLayout(haut);
  disposition->addWidget(m_liste, 1);
  disposition->addWidget(m_cadreSaisie);

  connect(m_recherche, &QLineEdit::textChanged, this, &PanneauSuivi::RechercheS_Change);
  connect(m_recherche, &QLineEdit::returnPressed, this, &PanneauSuivi::LoupeRechS_Click);
  connect(m_loupe, &QToolButton::clicked, this, &PanneauSuivi::LoupeRechS_Click);
  connect(m_reinit, &QToolButton::clicked, this, &PanneauSuivi::ReinitSuivi_Click);
  connect(m_nouveau, &QToolButton::clicked, this, &PanneauSuivi::NouveauSuivi_Click);
  connect(m_texteSaisi, &QLineEdit::textChanged, this, &PanneauSuivi::TexteSaisi_Change);
  connect(m_validerSaisie, &QToolButton::clicked, this, &PanneauSuivi::ValiderSaisie_Click);
  // The reading is cleared after the validation because emptying the box fires TexteSaisi_Change,
  // which writes a fresh caption into m_infoEvt. Cleared first, the label would be filled again at
  // once.
  connect(m_texteSaisi, &QLineEdit::returnPressed, this, [this] {
    ValiderSaisie_Click();
    m_infoEvt->clear();
  });
  connect(m_liste, &QTreeWidget::itemDoubleClicked, this, &PanneauSuivi::ListeSuivi_DblClick);
  // exec blocks until the menu closes, so the click handler resumes only after the chosen entry
  // has run.
  m_afficherMenu = [](QMenu* menu) { menu->exec(QCursor::pos()); };
  // The callback captures the pane, which is sound because the pane owns the object that holds it.
  // Rafraichi follows the rebuild, so its listeners find the new items in the tree.
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Suivi, [this] {
    InitSuivi();
    Q_EMIT Rafraichi();
  });
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, &PanneauSuivi::JournalModifie);
}

void PanneauSuivi::JournalModifie(int numSoc) {
  // The callback is tested first because calling an empty std::function throws. With company 12
  // shown, a change for 12 or for 0 asks for a refresh and one for 15 does not; with no company
  // shown, nothing is asked.
  const int affichee = m_societe.num ? m_societe.num().toInt() : 0;
  // 0: a change whose company the writer did not know.
  if (affichee > 0 && (numSoc == 0 || numSoc == affichee)) m_rafraichissement->Demander();
}

// Defined here, where Rafraichissement is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
PanneauSuivi::~PanneauSuivi() = default;

// Returns null for a key the last load did not draw, which happens when m_nodeSel outlives the
// node it named.
QTreeWidgetItem* PanneauSuivi::Noeud(const QString& cle) const { return m_noeuds.value(cle); }

// Both are emptied together because the tree owns the items and m_noeuds only points at them; a
// map left filled would hold dangling pointers.
void PanneauSuivi::ViderListeSuivi() {
  m_liste->clear();
  m_noeuds.clear();
}

// Reloads the whole tree from the database. Any item pointer held by a caller is dead once this
// returns, which is why the selection is kept as a key.
void PanneauSuivi::InitSuivi() {
  m_liste->setCursor(Qt::WaitCursor);
  m_cadreSaisie->show();
  m_liste->hide();
  ViderListeSuivi();
  // Stays empty when the base does not open; the steps below then draw an empty tree and still
  // restore the cursor and close the hooks.
  ChargeurSuivi::Resultat resultat;
  if (std::shared_ptr<Base> base = OuvrirBase()) {
    ChargeurSuivi::Entrees entrees;
    entrees.numSoc = m_societe.num().toInt();
    entrees.recherche = m_recherche->text();
    entrees.antechrono = Principale::Coche(QStringLiteral("AnteChrono")) == 1;
    entrees.toutCharger = m_societe.toutCharger();
    // The tree is hidden by now but keeps its geometry, so its width can still be measured for the
    // loader, which takes it in twips.
    entrees.largeurTwips = Twips::DepuisPixels(m_liste->width());
    ChargeurSuivi chargeur(m_crochets);
    resultat = chargeur.Charger(*base, entrees);
  }
  // The load always ends with the tree shown, even after a failed read.
  AfficherNoeuds(resultat);
  if (resultat.entrees > 1) {
    m_recherche->show();
    m_loupe->show();
    m_legende->show();
  }
  // Called after the nodes are drawn, and also when no load took place, so the process side is
  // told of the end in both cases.
  if (m_crochets) m_crochets->Terminer();
  m_liste->unsetCursor();
}

// Expects parents before their children in the list, as each parent is looked up among the items
// already made.
void PanneauSuivi::AfficherNoeuds(const ChargeurSuivi::Resultat& resultat) {
  m_liste->hide();
  ViderListeSuivi();
  QList<QTreeWidgetItem*> racines;
  QList<QTreeWidgetItem*> aDeplier;
  for (const NoeudSuivi& noeud : resultat.noeuds) {
    QTreeWidgetItem* parent = noeud.parent.isEmpty() ? nullptr : m_noeuds.value(noeud.parent);
    // A node whose parent is not known is left out, and so are its own descendants, since its key
    // never enters m_noeuds.
    if (!noeud.parent.isEmpty() && !parent) continue;
    auto* element = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
    // Top-level items are gathered and added in one call after the loop; child items are already
    // attached through their constructor.
    if (!parent) racines << element;
    element->setText(0, noeud.texte);
    element->setData(0, kRoleCle, noeud.cle);
    element->setForeground(0, QColor::fromRgb(noeud.couleur));
    if (noeud.gras) {
      QFont police = element->font(0);
      police.setBold(true);
      element->setFont(0, police);
    }
    if (noeud.fond) element->setBackground(0, QColor::fromRgb(*noeud.fond));
    if (noeud.deplie) aDeplier << element;
    m_noeuds.insert(noeud.cle, element);
  }
  m_liste->addTopLevelItems(racines);
  // Expansion waits until the items belong to the tree: setExpanded has no effect on an item
  // without a view.
  for (QTreeWidgetItem* element : std::as_const(aDeplier)) element->setExpanded(true);
  // The closing group is scrolled to and made current, then opened or closed as the load decided,
  // which overrides the deplie flag the same node may have had.
  if (QTreeWidgetItem* groupe = m_noeuds.value(resultat.groupeFinal)) {
    m_liste->scrollToItem(groupe);
    m_liste->setCurrentItem(groupe);
    groupe->setExpanded(resultat.deplierGroupeFinal);
  }
  m_liste->show();
}

// ------------------------------------------------------------------ search

void PanneauSuivi::RechercheS_Change() {
  const QString recherche = m_recherche->text();
  // Below three characters nothing is repainted, so going from "dupo" back to "du" leaves the last
  // marks in place.
  if (recherche.size() < 3) return;
  Q_EMIT RechercheModifiee();
  const QString cherche = recherche.toUpper();
  QList<QTreeWidgetItem*> noeuds;
  for (QTreeWidgetItemIterator it(m_liste); *it; ++it) noeuds << *it;
  // Every group is set back to white first, so marks from the previous text do not add up with the
  // new ones.
  for (QTreeWidgetItem* noeud : std::as_const(noeuds))
    if (noeud->childCount() > 0) noeud->setBackground(0, QColor::fromRgb(Suivi::kFondBlanc));
  for (QTreeWidgetItem* noeud : std::as_const(noeuds)) {
    // Only leaves under a parent are compared, ignoring case, and the mark goes to their direct
    // parent so that a hit shows even in a closed group. Typing "dup" marks the group of a line
    // reading "Rappel Dupont"; a group's own title is not searched.
    if (noeud->childCount() > 0 || !noeud->parent()) continue;
    if (noeud->text(0).toUpper().contains(cherche)) noeud->parent()->setBackground(0, QColor::fromRgb(Suivi::kFondMarque));
  }
}

void PanneauSuivi::LoupeRechS_Click() {
  if (m_societe.toutCharger()) {
    InitSuivi();
    return;
  }
  m_loupe->setCursor(Qt::WaitCursor);
  // The switch has to be set before InitSuivi reads it. The marking comes after, because the
  // reload replaces the items and their backgrounds with them.
  m_societe.definirToutCharger(true);
  InitSuivi();
  RechercheS_Change();
  m_loupe->unsetCursor();
}

void PanneauSuivi::ReinitSuivi_Click() {
  // Emptied before the reload, which passes the search text to the loader. The textChanged this
  // fires stops at the three-character test.
  m_recherche->clear();
  InitSuivi();
}

// Watches without consuming: the base class returns false, so the entry box and the tree still
// handle their own events after this.
bool PanneauSuivi::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_texteSaisi && (evenement->type() == QEvent::FocusIn || evenement->type() == QEvent::FocusOut))
    MarquerFocusSaisie(evenement->type() == QEvent::FocusIn);
  if (objet == m_liste->viewport()) {
    if (evenement->type() == QEvent::MouseButtonPress) {
      // The release handler needs the button that was pressed, so it is noted here. The second
      // press of a double click arrives as another event type and leaves the flag alone.
      m_clicDroit = static_cast<QMouseEvent*>(evenement)->button() == Qt::RightButton;
    } else if (evenement->type() == QEvent::MouseButtonRelease) {
      const auto* souris = static_cast<QMouseEvent*>(evenement);
      // A release over empty space finds no item and leaves the selection as it was. In a double
      // click the first release comes before itemDoubleClicked, so m_nodeSel is set by the time
      // ListeSuivi_DblClick reads it.
      if (QTreeWidgetItem* noeud = m_liste->itemAt(souris->position().toPoint())) {
        m_liste->setCurrentItem(noeud);
        ListeSuivi_NodeClick(noeud);
      }
    } else if (evenement->type() == QEvent::MouseMove) {
      Q_EMIT SurvolListe();
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

// ------------------------------------------------------------------ clicks

QMenu* PanneauSuivi::Menu() {
  // Built at the first right click and kept, so the entries must not capture anything about one
  // node: their handlers read m_nodeSel when triggered. ListeSuivi_NodeClick finds the entries
  // again by object name, so a renamed entry would no longer be enabled or hidden.
  if (m_menuEvenements) return m_menuEvenements;
  m_menuEvenements = new QMenu(this);
  m_menuEvenements->setObjectName(QStringLiteral("MenuEvenements"));
  auto entree = [this](const char* nom, const QString& texte) {
    QAction* action = m_menuEvenements->addAction(texte);
    action->setObjectName(QString::fromLatin1(nom));
    return action;
  };
  QAction* modifier = entree("MenuEditEvenement", QStringLiteral("Modifier"));
  connect(modifier, &QAction::triggered, this, &PanneauSuivi::ListeSuivi_DblClick);
  QAction* supprimer = entree("MenuSupprEvenement", QStringLiteral("Supprimer"));
  connect(supprimer, &QAction::triggered, this, [this] {
    const int numero = Suivi::NumeroDeCle(m_nodeSel);
    // Keys that yield no positive number stand for no event, and the command is dropped.
    if (numero > 0) SupprimerEvenement(numero, m_societe.num().toInt(), QString(), QString());
  });
  entree("MenuImprimerEvt", QStringLiteral("Imprimer"));
  QAction* repondre = entree("MenuRepondre", QStringLiteral("Ouvrir l'E-mail"));
  connect(repondre, &QAction::triggered, this, &PanneauSuivi::ListeSuivi_DblClick);
  m_menuEvenements->addSeparator()->setObjectName(QStringLiteral("TRevt0"));
  entree("OuvrirAOdansDNL", QStringLiteral("Ouvrir dans Dunlith"));
  QAction* effectue = entree("MenuEvtTE", QStringLiteral("Marquer comme effectué"));
  connect(effectue, &QAction::triggered, this, [this] {
    const int numero = Suivi::NumeroDeCle(m_nodeSel);
    if (numero > 0) MarquerRealise(numero, m_societe.num().toInt(), QString(), QString());
  });
  m_menuEvenements->addSeparator()->setObjectName(QStringLiteral("TrEvt1"));
  entree("MenuEnvoiAgenda", QStringLiteral("Envoyer vers Google Agenda"));
  entree("MenuEvtTNE", QStringLiteral("Tâche non effectuée"));
  m_menuEvenements->setDefaultAction(modifier);
  return m_menuEvenements;
}

void PanneauSuivi::ListeSuivi_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  // Copied out before anything else, since the InitSuivi below deletes the item that was clicked.
  const QString cle = noeud->data(0, kRoleCle).toString();
  if (cle == Suivi::kCleToutCharger) {
    m_societe.definirToutCharger(true);
    InitSuivi();
    return;
  }
  if (EstGris(noeud)) return;
  m_nodeSel = cle;
  const QString texte = noeud->text(0);
  // A campaign line ends here for either button: it opens the mailing window if a campaign number
  // can be read from its text, and gets no event menu.
  if (texte.startsWith(QStringLiteral("Campagne"))) {
    if (const std::optional<int> campagne = Suivi::CampagneDeLigne(texte)) {
      Fenetres::AuPremierPlan(NomsVentes::FormMailing::Nom);
      Fenetres::Appeler(NomsVentes::FormMailing::Nom, NomsVentes::FormMailing::AfficherCampagne, *campagne);
    }
    return;
  }
  // Reset at each ordinary click, so that a double click after a plain left click opens the event
  // editor, not the mail an earlier right click had enabled.
  m_menu.repondreActif = false;
  if (m_clicDroit) {
    // Describes the line by its text, whether it has children, the first child's text and its bold
    // state; PreparerMenu works from these and not from the tree item.
    Suivi::NoeudClique clique{texte, noeud->childCount() > 0,
                              noeud->childCount() > 0 ? noeud->child(0)->text(0) : QString(), noeud->font(0).bold()};
    Suivi::PreparerMenu(m_menu, clique, m_societe.categorie(), Principale::Texte(QStringLiteral("GoogleAccount")));
    QMenu* menu = Menu();
    for (QAction* action : menu->actions()) {
      const QString nom = action->objectName();
      if (nom == u"MenuRepondre") action->setEnabled(m_menu.repondreActif);
      if (nom == u"OuvrirAOdansDNL" || nom == u"TRevt0") action->setVisible(m_menu.dunlithVisible);
      if (nom == u"MenuEvtTE") action->setEnabled(m_menu.effectueActif);
      if (nom == u"MenuEnvoiAgenda") action->setEnabled(m_menu.agendaActif);
    }
    m_afficherMenu(menu);
    return;
  }
  // Reached by a left click only; a line from which no address is drawn does nothing more than
  // become the selection.
  const QString adresse = Suivi::AdresseDeLigne(texte);
  if (!adresse.isEmpty()) LanceurCourant().OuvrirAvecBureau(adresse);
}

// Shared by the tree's double click and two menu entries. repondreActif, as the last click left
// it, decides between the stored mail and the event editor.
void PanneauSuivi::ListeSuivi_DblClick() {
  if (EstGris(Noeud(m_nodeSel))) return;
  const int numero = Suivi::NumeroDeCle(m_nodeSel);
  if (m_menu.repondreActif) {
    OuvrirMail(numero);
    return;
  }
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, numero, m_societe.num().toInt());
}

void PanneauSuivi::OuvrirMail(int numero) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Company and number are both matched, so a number belonging to another company opens nothing. A
  // failed read also ends before any window is raised.
  const ValeurLue detail = base->Valeur(QStringLiteral("SELECT Detail FROM Evenements WHERE NumSoc = ? AND Num = ?"),
                                         {m_societe.num().toInt(), numero});
  if (!detail.Trouvee()) return;
  const QString texte = detail.valeur.toString();
  const QStringList lignes = texte.split(QStringLiteral("\r\n"));
  namespace M = NomsMail::FormEnvoiMail;
  Fenetres::AuPremierPlan(M::Nom);
  Fenetres::Appeler(M::Nom, M::MontrerMailRecu, Suivi::PageEmail(texte), Suivi::EmetteurDuMail(lignes), Suivi::SujetDuMail(lignes));
  // The answer goes to the company shown; its To box starts empty.
  Fenetres::Appeler(M::Nom, M::Adresser, m_societe.num(), QString(), QString());
}

void PanneauSuivi::NouveauSuivi_Click() {
  if (m_societe.num().isEmpty()) {
    AfficherMessage(QStringLiteral("Pour saisir un nouvel évènement, veuillez d'abord sélectionner un contact"), 0);
    return;
  }
  if (!Habilitation(Droit::CreationEvenements)) {
    AfficherMessage(QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action"), 0);
    return;
  }
  // The typed text travels to the editor as a starting point, then the box is emptied; nothing is
  // written to the journal here.
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::PreparerNouvelle,
                    Suivi::NumeroPourEditeur(m_societe.num().toInt()), m_societe.raisonSociale(), m_texteSaisi->text());
  m_texteSaisi->clear();
}

// ------------------------------------------------------------------ quick entry

void PanneauSuivi::MarquerFocusSaisie(bool focus) {
  m_shapeS->setStyleSheet(focus ? QStringLiteral("QFrame#ShapeS { border: 2px solid rgb(68, 102, 153); }")
                                : QStringLiteral("QFrame#ShapeS { border: 1px solid rgb(192, 192, 192); }"));
}

void PanneauSuivi::TexteSaisi_Change() {
  const Evenements::Apercu apercu = Evenements::ApercuSaisie(m_texteSaisi->text(), Horloge::Maintenant());
  m_infoEvt->setText(apercu.legende);
  QPalette palette = m_infoEvt->palette();
  // One level serves for red, green and blue, so the caption is always a grey: 0 is black and 128
  // a medium grey.
  palette.setColor(QPalette::WindowText, QColor(apercu.gris, apercu.gris, apercu.gris));
  m_infoEvt->setPalette(palette);
}

void PanneauSuivi::ValiderSaisie_Click() {
  const QString texte = m_texteSaisi->text();
  const QString num = m_societe.num();
  if (texte.isEmpty() || num.isEmpty()) {
    // The missing company takes precedence: with both the text and the company empty, the message
    // is about the contact or the empty base, not the text. These refusals go on to the clearing
    // at the end.
    if (!num.isEmpty()) {
      AfficherMessage(QStringLiteral("Veuillez saisir un texte"), 0);
      m_texteSaisi->setFocus();
    } else if (BaseSansSociete()) {
      AfficherMessage(QStringLiteral("Votre base est actuellement vide"), 0);
    } else {
      AfficherMessage(QStringLiteral("Veuillez sélectionner un contact"), 0);
    }
  } else if (!AjouterEvenement(texte, num.toInt(), QString())) {
    // Nothing was written (the user has read why): what was typed stays to
    // be validated again.
    m_texteSaisi->setFocus();
    return;
  }
  m_texteSaisi->clear();
}
