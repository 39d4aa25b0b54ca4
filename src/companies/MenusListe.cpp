/*
 * Runs the icon row above the company tree and the menus that go with it: saved filters, day
 * windows of the marks, and commands on a company. The constructor builds everything; each icon
 * carries its number as a dynamic property, which eventFilter reads to route mouse events to the
 * hover, click or double-click handler. A choice that changes the filter or a setting is stored in
 * Principale first, and the screen then rebuilds its list or redraws its marks. Saved filters come
 * from the Requetes table through FiltresSauves, and a chosen one is checked before it becomes
 * Principale::Filtre.
 */
#include "companies/MenusListe.h"

#include "companies/ArbreSocietes.h"

#include "companies/CommandesListe.h"
#include "companies/ComptageCategories.h"
#include "companies/FormProspect.h"
#include "companies/RechercheListe.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/ImagesInstallees.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/RequeteUtilisateur.h"
#include "platform/Twips.h"
#include "reporting/NomsRapports.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

namespace {

const char* const kIndex = "IndexIcone";
const char* const kInfo = "TexteInfo";
const char* const kNomFiltre = "NomFiltre";

constexpr int kEcartToolTip = 300;        // twips under the icon's top
constexpr int kLargeurCaractere = 120;    // twips of tip a character
// Texts with fewer characters show no tip, so icon 1, whose text starts empty, has none.
constexpr int kLongueurMinimaleTip = 6;

struct Icone {
  QStyle::StandardPixmap dessin;
  const char* info;
};
// ImageMenuListe 0 to 7; 6 is the filter icon's look while a filter is on.
const Icone kIcones[MenusListe::kNombreIcones] = {
    {QStyle::SP_FileDialogContentsView, "Filtrer la base"},
    {QStyle::SP_FileDialogInfoView, ""},
    {QStyle::SP_FileDialogListView, "Activer / désactiver les sous-catégories"},
    {QStyle::SP_ToolBarVerticalExtensionButton, "Etendre / Réduire"},
    {QStyle::SP_MessageBoxWarning, "Afficher actions programmées"},
    {QStyle::SP_DialogApplyButton, "Afficher e-mails reçus"},
    {QStyle::SP_FileDialogDetailedView, "Filtrer la base"},
    {QStyle::SP_BrowserReload, "Réinitialiser / Actualiser cache"},
};

QLabel* NouvelleIcone(QWidget* parent, int index) {
  auto* icone = new QLabel(parent);
  icone->setObjectName(QStringLiteral("ImageMenuListe%1").arg(index));
  icone->setPixmap(index == 5 ? Controles::Image(QStringLiteral("ListeEnveloppe.png")) : parent->style()->standardIcon(kIcones[index].dessin).pixmap(16, 16));
  return icone;
}

}  // namespace

// ---------------------------------------------------------------- saved filters

std::optional<QList<FiltresSauves::Filtre>> FiltresSauves::Lire(Base& base) {
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT NomReq, ContenuReq FROM Requetes WHERE ContenuReq LIKE '%from societes where%' "
                     "AND ContenuReq NOT LIKE '%parametre%' ORDER BY NomReq COLLATE FRANCAIS"));
  // Nothing means the read failed, an empty list that no filter is saved; ChargerFiltres keeps its
  // menu in the first case and empties it of filters in the second.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  QList<Filtre> filtres;
  for (; !lignes.EstFin(); lignes.Suivant())
    filtres.append({lignes.Texte(QStringLiteral("NomReq")).trimmed(), lignes.Texte(QStringLiteral("ContenuReq"))});
  // Checked again after the loop, so a read that breaks off midway does not pass for a complete,
  // shorter list.
  if (lignes.Erreur().EstErreur()) return std::nullopt;
  return filtres;
}

std::optional<QString> FiltresSauves::Clause(const QString& contenu) {
  // The space before where is part of the match and of the result: "select * from societes where
  // Num > 5" gives " where Num > 5". MenuFiltreItem_Click counts on that length when it splits the
  // word from the condition.
  const qsizetype debut = contenu.indexOf(QStringLiteral(" where"), 0, Qt::CaseInsensitive);
  if (debut < 0) return std::nullopt;
  return contenu.mid(debut);
}

// ---------------------------------------------------------------- the menus

MenusListe::MenusListe(FormProspect& ecran, QLabel* iconeFiltreActif)
    : QObject(&ecran),
      m_ecran(ecran),
      m_barre(new QWidget(&ecran)),
      m_toolTip(new QLabel(&ecran)),
      m_menuFiltres(new QMenu(&ecran)),
      m_menuSymbole(new QMenu(&ecran)),
      m_menuMail(new QMenu(&ecran)) {
  m_toolTip->setObjectName(QStringLiteral("ToolTip"));
  m_toolTip->setStyleSheet(QStringLiteral("background: #ffffe1; border: 1px solid #808080; padding: 1px;"));
  m_toolTip->setVisible(false);
  // Without mouse tracking Qt sends MouseMove only while a button is held; eventFilter needs the
  // plain moves to hide the tip once the pointer is on it.
  m_toolTip->setMouseTracking(true);
  m_toolTip->installEventFilter(this);

  m_menuFiltres->setObjectName(QStringLiteral("MenuFiltres"));
  m_menuFiltres->setTitle(QStringLiteral("MenuFiltres"));
  QAction* nouveau = m_menuFiltres->addAction(QStringLiteral("Nouveau filtre"));
  nouveau->setObjectName(QStringLiteral("MenuAddFiltre"));
  connect(nouveau, &QAction::triggered, this, [this] { MenuAddFiltre_Click(); });

  ConstruireIcones(iconeFiltreActif);
  ConstruireMenuProspect();
  ConstruireMenusSymboles();
}

void MenusListe::ConstruireIcones(QLabel* iconeFiltreActif) {
  // Icons 0 and 6 lie on top of each other in this one cell, 6 raised above, so showing or hiding
  // 6 switches the filter icon's look without moving the row.
  auto* filtre = new QWidget(m_barre);
  filtre->setFixedSize(16, 16);
  for (int i = 0; i < kNombreIcones; ++i) {
    // The icon handed in by the caller is reused, as it is the one the tree rebuild shows; icon 6
    // is made here only when none is given.
    QLabel* icone = i == kIconeFiltreActif && iconeFiltreActif ? iconeFiltreActif : NouvelleIcone(m_barre, i);
    if (i == 0 || i == kIconeFiltreActif) {
      icone->setParent(filtre);
      icone->move(0, 0);
    }
    icone->setProperty(kIndex, i);
    icone->setProperty(kInfo, QString::fromUtf8(kIcones[i].info));
    icone->setCursor(Qt::PointingHandCursor);
    icone->setMouseTracking(true);
    icone->installEventFilter(this);
    m_icones << icone;
  }
  m_icones[kIconeFiltreActif]->raise();
  auto* rangee = new QHBoxLayout(m_barre);
  rangee->setContentsMargins(0, 0, 0, 0);
  rangee->addWidget(filtre);
  for (int i : {3, 2, 4, 5}) rangee->addWidget(m_icones[i]);
  rangee->addStretch(1);
  for (int i : {1, 7}) rangee->addWidget(m_icones[i]);
}

void MenusListe::ConstruireMenuProspect() {
  QMenu* menu = m_ecran.MenuProspect();
  menu->setTitle(QStringLiteral("Menuprospect"));
  FormProspect& ecran = m_ecran;
  const auto entree = [&](const char* nom, const char* texte, auto commande) {
    QAction* action = menu->addAction(QString::fromUtf8(texte));
    action->setObjectName(QString::fromLatin1(nom));
    connect(action, &QAction::triggered, this, [&ecran, commande] { commande(ecran); });
    return action;
  };
  entree("MenuModifier", "Modifier", [](FormProspect& e) { e.MenuModifier_Click(); });
  entree("MenuFusionner", "Fusionner", [](FormProspect& e) { CommandesListe::MenuFusionner_Click(e); });
  entree("MenuSupprimer", "Supprimer", [](FormProspect& e) { CommandesListe::MenuSupprimer_Click(e); });
  menu->addSeparator();
  entree("MenuProspectMail", "Contacter par E-mail", [](FormProspect& e) { CommandesListe::MenuProspectMail_Click(e); });
  entree("MenuProspectTel", "Contacter par téléphone", [](FormProspect& e) { CommandesListe::MenuProspectTel_Click(e); });
  QAction* fax = menu->addAction(QStringLiteral("Contacter par FAX"));
  fax->setObjectName(QStringLiteral("MenuContactFAX"));
  fax->setVisible(false);
  entree("MenuContactCourrier", "Contacter par courrier postal",
         [](FormProspect& e) { CommandesListe::MenuContactCourrier_Click(e); });
  menu->addSeparator();
  QMenu* categories = m_ecran.MenuCatItem();
  categories->setTitle(QStringLiteral("Catégorie"));
  QAction* categorie = menu->addMenu(categories);
  categorie->setObjectName(QStringLiteral("MenuCategorieSoc"));
  // Connected to the menu, not to its entries, so categories the tree rebuild adds later are
  // handled without a new connection.
  connect(categories, &QMenu::triggered, this, [this, categories](QAction* action) {
    if (action->objectName() == u"MenuNewCat") {
      CommandesListe::MenuNewCat_Click(m_ecran);
      return;
    }
    // MenuCatItem_Click gets the category's rank with separators not counted: in A, B, separator,
    // C, a click on C gives 2.
    int index = 0;
    for (QAction* autre : categories->actions()) {
      if (autre == action) {
        CommandesListe::MenuCatItem_Click(m_ecran, index);
        return;
      }
      if (!autre->isSeparator()) ++index;
    }
  });
  TerminerMenuCategories();
  menu->addSeparator();
  entree("MenuImprimerProspect", "Imprimer le dossier", [](FormProspect& e) { e.MenuImprimerProspect_Click(); });
  QAction* google = menu->addAction(QStringLiteral("Envoyer vers Google Contacts"));
  google->setObjectName(QStringLiteral("MenuEnvoiSocGoogle"));
  google->setVisible(false);
}

void MenusListe::TerminerMenuCategories() {
  QMenu* categories = m_ecran.MenuCatItem();
  // The entry is looked up by name, so calling this again while it is still there adds no second
  // separator or entry.
  for (QAction* action : categories->actions()) {
    if (action->objectName() == u"MenuNewCat") return;
  }
  categories->addSeparator();
  QAction* nouvelle = categories->addAction(QStringLiteral("Nouvelle catégorie"));
  nouvelle->setObjectName(QStringLiteral("MenuNewCat"));
}

QAction* MenusListe::EntreeJours(QMenu* menu, const QString& nom, const QString& texte, const QString& reglage,
                                 const QString& jours) {
  QAction* action = menu->addAction(texte);
  action->setObjectName(nom);
  action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, menu, action, reglage, jours] {
    Principale::Perso.DefinirTexte(reglage, jours);
    for (QAction* autre : menu->actions()) {
      // Makes the menu behave like a radio group: clicking the entry already checked would untick
      // it, and the next line ticks it again. The state also goes to Menus, from which the ticks
      // are read at each opening.
      Principale::Menus[autre->objectName()].coche = autre == action;
      autre->setChecked(autre == action);
    }
    m_ecran.ReinitAlertes();
    m_ecran.AfficherSymboles();
  });
  return action;
}

void MenusListe::ConstruireMenusSymboles() {
  struct Entree {
    QMenu* menu;
    const char* nom;
    const char* texte;
    const char* reglage;
    const char* jours;
  };
  // The day counts differ by setting: for today only, JoursAlertes takes 1 but JoursMails takes 0.
  // The number in an object name is not always the value stored, as MenuSY100 stores 999.
  const Entree entrees[] = {
      {m_menuSymbole, "MenuSY1", "Uniquement du jour", "JoursAlertes", "1"},
      {m_menuSymbole, "MenuSY5", "A 5 jours", "JoursAlertes", "5"},
      {m_menuSymbole, "MenuSY30", "A 30 jours", "JoursAlertes", "30"},
      {m_menuSymbole, "MenuSY100", "Toutes", "JoursAlertes", "999"},
      {m_menuMail, "MenuMR1", "Uniquement du jour", "JoursMails", "0"},
      {m_menuMail, "MenuMR2", "Depuis la veille", "JoursMails", "1"},
      {m_menuMail, "MenuMR5", "Depuis 5 jours", "JoursMails", "5"},
  };
  m_menuSymbole->setObjectName(QStringLiteral("MenuAffichageSymbole"));
  m_menuSymbole->setTitle(QStringLiteral("Alertes"));
  m_menuMail->setObjectName(QStringLiteral("MenuAffichageMail"));
  m_menuMail->setTitle(QStringLiteral("Messages"));
  for (const Entree& e : entrees)
    EntreeJours(e.menu, QString::fromLatin1(e.nom), QString::fromUtf8(e.texte), QString::fromLatin1(e.reglage),
                QString::fromLatin1(e.jours));

  for (QMenu* menu : {m_menuSymbole, m_menuMail}) {
    connect(menu, &QMenu::aboutToShow, this, [menu] {
      for (QAction* action : menu->actions()) action->setChecked(Principale::Menus.value(action->objectName()).coche);
    });
  }
}

void MenusListe::ChargerFiltres() {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Read before the menu is touched: if the base does not open or the query fails, the old entries
  // stay usable.
  const std::optional<QList<FiltresSauves::Filtre>> filtres = FiltresSauves::Lire(*base);
  if (!filtres) return;
  // actions() returns a copy of the list, so removing entries does not disturb the loop. The
  // separator has no object name and goes with the old filters, which leaves Nouveau filtre as the
  // only action.
  for (QAction* action : m_menuFiltres->actions()) {
    if (action->objectName() != u"MenuAddFiltre") m_menuFiltres->removeAction(action), action->deleteLater();
  }
  m_textesFiltres.clear();
  QAction* nouveau = m_menuFiltres->actions().value(0);
  QList<QAction*> entrees;
  for (const FiltresSauves::Filtre& filtre : *filtres) {
    // Qt takes a single & as a shortcut mark, so A & B is written A && B; the true name is kept in
    // the property for the later query by name.
    auto* action = new QAction(QString(filtre.nom).replace(u'&', QStringLiteral("&&")), m_menuFiltres);
    action->setObjectName(QStringLiteral("MenuFiltreItem"));
    action->setProperty(kNomFiltre, filtre.nom);
    const int index = int(entrees.size());
    connect(action, &QAction::triggered, this, [this, index] { MenuFiltreItem_Click(index); });
    entrees << action;
    m_textesFiltres << filtre.contenu;
  }
  m_menuFiltres->insertActions(nouveau, entrees);
  if (!entrees.isEmpty()) m_menuFiltres->insertSeparator(nouveau);
}

void MenusListe::MenuFiltreItem_Click(int index) {
  m_ecran.Recherche()->clear();
  Fenetres::Decharger(NomsRapports::FormFiltre::Nom);
  QAction* entree = nullptr;
  for (QAction* action : m_menuFiltres->actions()) {
    // index is lowered only on filter entries, since && stops at the name test. Starting from 2,
    // the entries see 2, 1, 0, and the third is taken; after that it is negative and matches no
    // more.
    if (action->objectName() == u"MenuFiltreItem" && index-- == 0) entree = action;
  }
  std::shared_ptr<Base> base = OuvrirBase();
  if (entree && base) {
    // Read afresh from the table, not from m_textesFiltres, so a filter edited since the menu was
    // filled applies in its new form. An empty text gives no clause, and Principale::Filtre keeps
    // its value.
    const QVariant contenu = base->Valeur(QStringLiteral("SELECT ContenuReq FROM Requetes WHERE NomReq = ? ORDER BY Num"),
                                          {entree->property(kNomFiltre)}).valeur;
    if (const std::optional<QString> clause = FiltresSauves::Clause(contenu.toString())) {
      // Saved by any workstation, the condition is checked by the reader of
      // users' SQL before the list runs it: the old dialect translated, and
      // nothing but a condition on the companies.
      const qsizetype mot = QStringLiteral(" where").size();
      // From " where Num > 5" only " Num > 5" is checked, and the word is put back in front of the
      // accepted condition. A refusal shows its message and leaves the former filter in place.
      const ResultatRequete verifiee = RequeteUtilisateur(base->Fichier()).VerifierCondition(clause->mid(mot));
      if (verifiee.Reussie()) Principale::Filtre = clause->left(mot) + verifiee.lignes.value(0).value(0).toString();
      else AfficherMessage(verifiee.message, 0);
    }
  }
  m_ecran.InitListe();
}

void MenusListe::MenuAddFiltre_Click() { Fenetres::AuPremierPlan(NomsRapports::FormFiltre::Nom); }

void MenusListe::PopUp(QMenu* menu, int xTwips, int yTwips) {
  // The positions are twips from the screen's top left corner, turned into pixels and then into
  // the global coordinates QMenu::popup takes.
  menu->popup(m_ecran.mapToGlobal(QPoint(Twips::VersPixels(xTwips), Twips::VersPixels(yTwips))));
}

void MenusListe::OuvrirMenuFiltres() {
  // Loads at the first opening. value(0) of an empty list is an empty text, so with no saved
  // filter the table is read again at each opening.
  if (m_textesFiltres.value(0).isEmpty()) ChargerFiltres();
  PopUp(m_menuFiltres, 65, 670);
}

void MenusListe::ImageMenuListe_Click(int index) {
  switch (index) {
    case 0:
    case kIconeFiltreActif:
      OuvrirMenuFiltres();
      break;
    case 1:
      ComptageCategories::NbContacts_Click(m_ecran);
      break;
    case 2:
      // 1 minus the value turns 0 into 1 and 1 into 0, which relies on Coche answering one of the
      // two.
      Principale::Perso.DefinirCoche(QStringLiteral("SousCat"), 1 - Principale::Perso.Coche(QStringLiteral("SousCat")));
      m_ecran.InitListe();
      break;
    case 3:
      EtendreReduire();
      break;
    case 4:
      PopUp(m_menuSymbole, 1550, 670);
      break;
    case 5:
      PopUp(m_menuMail, 1850, 670);
      break;
    case 7:
      Reinitialiser();
      break;
    default:
      break;
  }
}

void MenusListe::ImageMenuListe_DblClick(int index) {
  // The first release of the double-click has already run Reinitialiser through
  // ImageMenuListe_Click; this adds the emptying of the cache and a second rebuild.
  if (index != 7) return;
  Fichiers::ViderCache();
  m_ecran.InitListe();
}

void MenusListe::EtendreReduire() {
  ArbreSocietes& noeudsArbre = m_ecran.Arbre();
  if (noeudsArbre.Ordre().empty()) return;
  // The first node decides for the whole tree: if it is closed everything opens, if it is open
  // everything closes, whatever state the others are in.
  const bool deplier = !noeudsArbre.Ordre().front()->isExpanded();
  // The leaves not made yet are made before the loop, which the signals of
  // the view would otherwise do while it runs.
  if (deplier) noeudsArbre.DevelopperTout();
  QTreeWidget* arbre = m_ecran.Liste();
  {
    const QSignalBlocker silence(arbre);
    for (QTreeWidgetItem* noeud : noeudsArbre.Ordre()) {
      if (noeud->childCount() > 0) noeud->setExpanded(deplier);
    }
  }
  arbre->setVisible(true);
  if (deplier && !Principale::Coche(QStringLiteral("ModeRapide"))) m_ecran.AfficherSymboles();
}

void MenusListe::Reinitialiser() {
  m_ecran.Recherche()->clear();
  m_ecran.DefinirGroupeOuvert(QString());
  Principale::Filtre.clear();
  m_ecran.Recherches().MasquerSuggestions();
  m_ecran.DefinirRegroupement(QStringLiteral("Categorie"));
  m_ecran.Recherches().TriePar()->setText(RechercheListe::LibelleTri(QStringLiteral("Categorie")));
  // Comes last, once the search, the open group, the filter and the grouping are back to their
  // starting values, so that one rebuild takes them all in.
  m_ecran.InitListe();
}

void MenusListe::ImageMenuListe_MouseMove(int index) {
  QLabel* icone = Icone(index);
  if (!icone) return;
  const QString info = icone->property(kInfo).toString();
  // The tip is a child of the screen, not of the icon row, so the position is mapped to the
  // screen's coordinates.
  const QPoint coin = icone->mapTo(&m_ecran, QPoint(0, Twips::VersPixels(kEcartToolTip)));
  m_toolTip->setText(info);
  // The width follows the character count: "Filtrer la base" has 15 characters, which makes 1800
  // twips.
  m_toolTip->setGeometry(coin.x(), coin.y(), Twips::VersPixels(kLargeurCaractere * info.size()),
                         m_toolTip->sizeHint().height());
  m_toolTip->setVisible(info.size() >= kLongueurMinimaleTip);
  m_toolTip->raise();
}

bool MenusListe::eventFilter(QObject* objet, QEvent* evenement) {
  const QEvent::Type genre = evenement->type();
  if (objet == m_toolTip) {
    if (genre == QEvent::MouseMove || genre == QEvent::Enter) m_toolTip->setVisible(false);
    return QObject::eventFilter(objet, evenement);
  }
  const QVariant index = objet->property(kIndex);
  if (!index.isValid()) return QObject::eventFilter(objet, evenement);
  if (genre == QEvent::MouseMove || genre == QEvent::Enter) ImageMenuListe_MouseMove(index.toInt());
  // The tip goes with the pointer that leaves its icon.
  if (genre == QEvent::Leave) m_toolTip->setVisible(false);
  if (genre == QEvent::MouseButtonRelease || genre == QEvent::MouseButtonDblClick) {
    if (static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
      // The release that ends a double-click is no further click.
      if (genre == QEvent::MouseButtonDblClick) {
        // Qt sends press, release, double-click, release. The first release runs the click; this
        // flag lets the last one pass without a second click, and std::exchange clears it for the
        // next.
        m_finDoubleClic = true;
        ImageMenuListe_DblClick(index.toInt());
      } else if (!std::exchange(m_finDoubleClic, false)) {
        ImageMenuListe_Click(index.toInt());
      }
    }
  }
  return QObject::eventFilter(objet, evenement);
}
