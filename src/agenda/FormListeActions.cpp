/*
 * Shows one day of the agenda: a month grid on top, the rows of that day's actions below it, and
 * the undated tasks at the bottom. The date shown lives as text in the hidden box m_dateEnCours,
 * and the calculations read it back from there, so a change of day writes that box first. The bold
 * days are then calculated into m_jours, the grid is drawn from them, and the list is loaded last,
 * because it compares its result with the state the grid left. Journal notifications lead to the
 * same sequence through m_rafraichissement.
 */
#include "agenda/FormListeActions.h"

#include "agenda/CommandesAgenda.h"
#include "agenda/FormAction.h"
#include "agenda/FormNewCal.h"
#include "agenda/LibelleRangee.h"
#include "agenda/NomsAgenda.h"
#include "core/BaseDonnees.h"
#include "core/ContexteEcrans.h"
#include "core/Dates.h"
#include "core/BoitesEcrans.h"
#include "core/Droits.h"
#include "core/ExportCSV.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/Fenetres.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/Horloge.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "core/Traduction.h"
#include "core/TraitementChaines.h"
#include "companies/NomsSocietes.h"
#include "events/ConventionsEvenements.h"
#include "events/ModEvenements.h"
#include "platform/Twips.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <tuple>

namespace {

// Monday comes first, and the cell numbering below relies on the same order. The constructor reads
// exactly seven entries.
const char* const kNomsColonnes[] = {"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"};

// The logged-in user, as opposed to m_utilisateurAffiche, which the filter menu can change. Bold
// days, their cache files and the undated tasks are worked out for this login whatever the filter
// says.
QString Login() { return Principale::Utilisateur(); }

const QString kRefusDroits = QStringLiteral("Vous n'avez pas les droits suffisants pour effectuer cette action");

// The panel's small pictures, drawn here.
QPixmap Entonnoir(const QColor& couleur) {
  QPixmap image(16, 12);
  // A new pixmap holds undefined pixels, so it is cleared before the polygon is drawn.
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.setPen(couleur.darker(140));
  peintre.setBrush(couleur);
  peintre.drawPolygon(QPolygon({QPoint(0, 0), QPoint(15, 0), QPoint(9, 6), QPoint(9, 11), QPoint(6, 11), QPoint(6, 6)}));
  return image;
}

QPixmap DoubleFleche() {
  QPixmap image(11, 11);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  peintre.setPen(QPen(QColor(40, 40, 40), 1.5));
  // Two chevrons, the second four pixels lower: y = 1 gives the points (1,5), (5,1), (9,5) and y =
  // 5 gives (1,9), (5,5), (9,9), which still fit in the 11-pixel square.
  for (const int y : {1, 5}) peintre.drawPolyline(QPolygon({QPoint(1, y + 4), QPoint(5, y), QPoint(9, y + 4)}));
  return image;
}

QPixmap Imprimante(bool pale) {
  QPixmap image(22, 20);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  // The pale drawing is the one at rest, the strong one appears under the mouse. Both share the
  // same outline, so exchanging them does not shift the picture.
  const QColor corps = pale ? QColor(185, 190, 205) : QColor(60, 80, 130);
  peintre.setPen(corps.darker(130));
  peintre.setBrush(Qt::white);
  peintre.drawRect(6, 1, 10, 6);
  peintre.setBrush(corps);
  peintre.drawRoundedRect(1, 6, 20, 8, 2, 2);
  peintre.setBrush(Qt::white);
  peintre.drawRect(6, 12, 10, 7);
  return image;
}

QPixmap NouvelEvenement(bool pale) {
  QPixmap image(22, 20);
  image.fill(Qt::transparent);
  QPainter peintre(&image);
  const QColor trait = pale ? QColor(175, 190, 200) : QColor(30, 120, 60);
  peintre.setPen(trait.darker(120));
  peintre.setBrush(Qt::white);
  peintre.drawRect(2, 1, 13, 17);
  peintre.setPen(QPen(trait, 2.5));
  peintre.drawLine(16, 7, 16, 17);
  peintre.drawLine(11, 12, 21, 12);
  return image;
}

// The object name matters here: Image() finds the label by it and eventFilter chooses the action
// by it. The position is given in twips, and resizeEvent later moves several of these pictures.
QLabel* NouvelleImage(QWidget* parent, const QString& nom, const QPixmap& image, int gauche, int haut, int largeur, int hauteur) {
  auto* libelle = new QLabel(parent);
  libelle->setObjectName(nom);
  libelle->setPixmap(image);
  libelle->setAlignment(Qt::AlignCenter);
  libelle->setGeometry(Twips::Rectangle(gauche, haut, largeur, hauteur));
  return libelle;
}

// The cast is valid only for a mouse event, so the caller must test the event type first, as
// eventFilter does on the left of its && test.
bool EstClicGauche(const QEvent* evenement) {
  return static_cast<const QMouseEvent*>(evenement)->button() == Qt::LeftButton;
}

}  // namespace

FormListeActions::FormListeActions(QWidget* parent)
    : QWidget(parent),
      m_dateEnCours(Fenetres::NouvelleBoite(this, QStringLiteral("DateEnCours"))),
      m_dateLongue(new QLabel(this)),
      m_mois(new QLabel(this)),
      m_cadreTaches(new QFrame(this)),
      m_taches(new QListWidget(m_cadreTaches)),
      m_calendrier(new QWidget(this)),
      m_restantes(new QLabel(this)),
      m_label2(new QLabel(QStringLiteral("Pas d'action programmée ce jour"), this)),
      m_fermer(new QToolButton(this)),
      m_utilisateurAffiche(Principale::Utilisateur()),
      m_dateAffichee(Horloge::Aujourdhui()) {
  setWindowTitle(QStringLiteral("Actions"));
  m_dateEnCours->hide();
  // Both labels are created on the panel and moved under the calendar here, since it is the
  // calendar's layout that places them.
  m_dateLongue->setParent(m_calendrier);
  m_mois->setParent(m_calendrier);
  m_dateLongue->setObjectName(QStringLiteral("DateEnCoursLongue"));
  m_mois->setObjectName(NomsAgenda::FormListeActions::MoisCal1);
  m_mois->setAlignment(Qt::AlignCenter);
  QFont titre = m_mois->font();
  titre.setBold(true);
  m_mois->setFont(titre);
  auto* grille = new QGridLayout;
  for (int c = 0; c < 7; ++c) {
    auto* entete = new QLabel(QString::fromLatin1(kNomsColonnes[c]), m_calendrier);
    entete->setAlignment(Qt::AlignCenter);
    grille->addWidget(entete, 0, c);
  }
  // Six weeks of seven days hold a month whatever weekday it starts on. Row 0 is taken by the
  // headings, so cell 10 goes to row 1 + 10 / 7 = 2 and column 10 % 7 = 3, under "Je".
  for (int n = 0; n < 42; ++n) {
    auto* jour = new QLabel(m_calendrier);
    jour->setObjectName(NomsAgenda::Element(NomsAgenda::FormListeActions::Jour, n));
    jour->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default; without this the colour Colorer puts
    // in the palette would not show.
    jour->setAutoFillBackground(true);
    jour->installEventFilter(this);
    m_jours42 << jour;
    grille->addWidget(jour, 1 + n / 7, n % 7);
  }
  m_cadreTaches->setObjectName(QStringLiteral("CadreListeTaches"));
  m_cadreTaches->setFrameShape(QFrame::StyledPanel);
  m_taches->setObjectName(QStringLiteral("ListeTaches2030"));
  auto* cadre = new QVBoxLayout(m_cadreTaches);
  cadre->addWidget(new QLabel(QStringLiteral("Tâches à réaliser sans date précise"), m_cadreTaches));
  cadre->addWidget(m_taches);
  m_cadreTaches->hide();
  grille->setSpacing(0);
  grille->setContentsMargins(0, 0, 0, 0);
  auto* disposition = new QVBoxLayout(m_calendrier);
  disposition->setContentsMargins(4, 2, 4, 2);
  disposition->setSpacing(1);
  m_moisPrecedent = new QToolButton(m_calendrier);
  m_moisSuivant = new QToolButton(m_calendrier);
  auto* entete = new QHBoxLayout;
  for (auto [fleche, nom, texte] : {std::tuple{m_moisPrecedent, "MoisPrecedent", "◄"}, std::tuple{m_moisSuivant, "MoisSuivant", "►"}}) {
    fleche->setObjectName(QString::fromLatin1(nom));
    // The arrows are outside Latin-1, hence the UTF-8 conversion, while the plain names can use
    // fromLatin1.
    fleche->setText(QString::fromUtf8(texte));
    fleche->setAutoRaise(true);
  }
  connect(m_moisPrecedent, &QToolButton::clicked, this, &FormListeActions::MoisPrecedent_Click);
  connect(m_moisSuivant, &QToolButton::clicked, this, &FormListeActions::MoisSuivant_Click);
  entete->addWidget(m_moisPrecedent);
  entete->addWidget(m_mois, 1);
  entete->addWidget(m_moisSuivant);
  entete->addSpacing(24);  // the close picture
  disposition->addLayout(entete);
  disposition->addLayout(grille);
  disposition->addWidget(m_dateLongue);
  // The rows belong to no layout of the panel: ActualiserListe sets their geometry and Glisser
  // moves them, which a layout would undo.
  for (int i = 0; i < Agenda::kNombreLignes; ++i) {
    auto* rangee = new QFrame(this);
    rangee->setObjectName(QStringLiteral("ActionC%1").arg(i));
    rangee->setFrameShape(QFrame::StyledPanel);
    auto* lignes = new QVBoxLayout(rangee);
    lignes->setContentsMargins(4, 2, 4, 2);
    // The title takes one line, the text the rest of the row.
    for (const char* nom : {"TitreAction", "TexteAction"}) {
      // The second letter tells the two names apart: "TexteAction" has an 'e' there, "TitreAction"
      // an 'i'.
      const bool texte = nom[1] == 'e';
      auto* libelle = new LibelleRangee(rangee, texte);
      libelle->setObjectName(QString::fromLatin1(nom) + QString::number(i));
      // Ignoring the width hint keeps a long title or text from imposing its width on the row.
      libelle->setSizePolicy(QSizePolicy::Ignored, texte ? QSizePolicy::Expanding : QSizePolicy::Fixed);
      libelle->installEventFilter(this);
      lignes->addWidget(libelle, texte ? 1 : 0);
    }
    QFont gras = rangee->findChild<QLabel*>(QStringLiteral("TitreAction%1").arg(i))->font();
    gras.setBold(true);
    rangee->findChild<QLabel*>(QStringLiteral("TitreAction%1").arg(i))->setFont(gras);
    rangee->findChild<QLabel*>(QStringLiteral("TexteAction%1").arg(i))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These hidden boxes keep the company and event numbers of the row; AfficherLigne fills them
    // together with the visible texts.
    for (const char* nom : {"NumSoc", "NumEvt"}) Fenetres::NouvelleBoite(rangee, QString::fromLatin1(nom) + QString::number(i))->hide();
    rangee->hide();
    m_rangees << rangee;
  }
  m_restantes->setObjectName(QStringLiteral("ActionsRestantes"));
  m_restantes->setCursor(Qt::PointingHandCursor);
  m_restantes->installEventFilter(this);
  m_restantes->hide();
  m_fermer->setObjectName(QStringLiteral("Fermer"));
  m_fermer->setText(QStringLiteral("×"));
  m_fermer->setToolTip(QStringLiteral("Fermer"));
  m_fermer->setAutoRaise(true);
  connect(m_fermer, &QToolButton::clicked, this, &FormListeActions::Fermer_Click);
  m_label2->setObjectName(QStringLiteral("Label2"));
  // Connected before the first DefinirDateEnCours below, so that setting the initial date also
  // writes the long French date under the grid.
  connect(m_dateEnCours, &QLineEdit::textChanged, this, [this] {
    m_dateLongue->setText(QLocale(QLocale::French).toString(DateEnCours(), QStringLiteral("dddd dd MMMM yyyy")));
  });
  // The pictures have to exist before the first resize event, because resizeEvent looks them up by
  // name and uses the result without a null test.
  ConstruireCommandes();
  ConstruireMenus();
  resize(Twips::VersPixels(4800), Twips::VersPixels(9000));
  DefinirDateEnCours(Horloge::Aujourdhui());
  TraduireForm(this);
  // This first drawing comes before the bold days are calculated; the second one, after
  // CalculJoursGras, shows them.
  AfficherMois();
  setCursor(Qt::WaitCursor);
  // The start-up splash tells what the panel is doing.
  Fenetres::Appeler(NomsShell::Accueil::Nom, NomsShell::Accueil::DefinirInfo, Traduire(QStringLiteral("Initialisation du calendrier")));
  CalculJoursGras(false);
  AfficherMois();
  Fenetres::Appeler(NomsShell::Accueil::Nom, NomsShell::Accueil::DefinirInfo, Traduire(QStringLiteral("Initialisation des actions du jour")));
  ActualiserListe();
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::MasquerImage17);
  unsetCursor();
  Fenetres::Decharger(NomsAgenda::FormNewCal::Nom);
  // The panel refreshes itself when the journal changes, once per command.
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Agenda, [this] {
    ActualiserApresChangement();
    Q_EMIT Rafraichi();
  });
  // The refresher is created before this connection because the lambda dereferences it. The signal
  // only asks for a refresh; the work is done in the callback given above.
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, [this] { m_rafraichissement->Demander(); });
  // A change another program signalled: only for the day shown, or a day
  // it did not name.
  connect(&Notificateur::Instance(), &Notificateur::JournalSignale, this, [this](int, int, const QDate& jour) {
    if (!jour.isValid() || jour == DateEnCours()) m_rafraichissement->Demander();
  });
}

// Defined here, where Rafraichissement is a complete type, as std::unique_ptr needs in order to
// delete it.
FormListeActions::~FormListeActions() = default;

bool FormListeActions::event(QEvent* evenement) {
  // Behind the statistics screen, the panel goes to the back.
  if (evenement->type() == QEvent::WindowActivate && Principale::EcranEnCours == u"5")
    if (QWidget* enveloppe = Fenetres::Enveloppe(NomsAgenda::FormListeActions::Nom)) enveloppe->lower();
  return QWidget::event(evenement);
}

// Single entry point for the mouse on the pictures, day cells and rows, told apart by object name.
// The event is passed on to the base class, so the labels still receive it. In a double click, Qt
// delivers a press and a release first: the row is therefore selected, and its single-click action
// run, before the editor opens.
bool FormListeActions::eventFilter(QObject* objet, QEvent* evenement) {
  const QEvent::Type type = evenement->type();
  if (objet == m_restantes && type == QEvent::MouseButtonRelease) ActionsRestantes_Click();
  const QString nom = objet->objectName();
  if (type == QEvent::Enter) {
    // The pale printer lies over the strong one, so hiding it is enough to reveal the other. The
    // new-event pictures are exchanged explicitly instead. Form_MouseMove puts both pairs back.
    if (nom == u"Image1") Image(QStringLiteral("Image1"))->hide();
    if (nom == u"Image3") {
      Image(QStringLiteral("Image3"))->hide();
      Image(QStringLiteral("Image2"))->show();
    }
    return QWidget::eventFilter(objet, evenement);
  }
  const bool clic = type == QEvent::MouseButtonRelease && EstClicGauche(evenement);
  if (clic && nom == u"Imprimer") Imprimer_Click();
  if (clic && nom == u"Image2") Image2_Click();
  if (clic && nom == u"UpListe") UpListe_Click();
  if (clic && nom == u"ImageMenuListe0") ImageMenuListe_Click(0);
  // The cell number is whatever follows the four letters of "Jour": "Jour10" gives 10. Testing the
  // parent keeps out labels that are not in the grid.
  if (clic && objet->parent() == m_calendrier && nom.startsWith(u"Jour")) Jour_Click(nom.mid(4).toInt());
  for (const bool titre : {true, false}) {
    const QString prefixe = titre ? QStringLiteral("TitreAction") : QStringLiteral("TexteAction");
    if (!nom.startsWith(prefixe)) continue;
    bool lu = false;
    const int index = nom.mid(prefixe.size()).toInt(&lu);
    // A name that has the prefix but no number after it is not a row; without this test it would
    // be taken for row 0.
    if (!lu) continue;
    if (type == QEvent::MouseButtonPress)
      titre ? TitreAction_MouseDown(index, static_cast<QMouseEvent*>(evenement)->button())
            : TexteAction_MouseDown(index, static_cast<QMouseEvent*>(evenement)->button());
    if (clic) titre ? TitreAction_Click(index) : TexteAction_Click(index);
    if (type == QEvent::MouseButtonDblClick) titre ? TitreAction_DblClick(index) : TexteAction_DblClick(index);
  }
  return QWidget::eventFilter(objet, evenement);
}

void FormListeActions::mouseMoveEvent(QMouseEvent* evenement) {
  QWidget::mouseMoveEvent(evenement);
  // Only over the background: the strong pictures keep their place.
  QWidget* dessous = childAt(evenement->position().toPoint());
  if (dessous != Image(QStringLiteral("Imprimer")) && dessous != Image(QStringLiteral("Image2"))) Form_MouseMove();
}

void FormListeActions::ConstruireCommandes() {
  // Without tracking, the panel would get mouse moves only while a button is held, and the pale
  // pictures would not come back when the mouse leaves them.
  setMouseTracking(true);
  NouvelleImage(this, QStringLiteral("Imprimer"), Imprimante(false), 1920, 1665, 645, 510)->setToolTip(QStringLiteral("Imprimer"));
  // Created after "Imprimer" at the same place, so it is stacked above it and covers it until the
  // mouse enters.
  NouvelleImage(this, QStringLiteral("Image1"), Imprimante(true), 1920, 1665, 645, 510);
  QLabel* nouveau = NouvelleImage(this, QStringLiteral("Image2"), NouvelEvenement(false), 1995, 1020, 510, 480);
  nouveau->setToolTip(QStringLiteral("Créer un nouvel évènement"));
  nouveau->hide();
  NouvelleImage(this, QStringLiteral("Image3"), NouvelEvenement(true), 1995, 1020, 510, 480);
  m_upListe = NouvelleImage(this, QStringLiteral("UpListe"), DoubleFleche(), 2415, 2580, 165, 165);
  m_entonnoir = NouvelleImage(this, QStringLiteral("ImageMenuListe0"), Entonnoir(QColor(40, 100, 210)), 60, 2565, 240, 180);
  m_entonnoir->setToolTip(QStringLiteral("Filtrer les actions"));
  for (QLabel* image : {Image(QStringLiteral("Imprimer")), Image(QStringLiteral("Image1")), nouveau, Image(QStringLiteral("Image3")), m_upListe,
                        m_entonnoir}) {
    image->setCursor(Qt::PointingHandCursor);
    image->installEventFilter(this);
  }
  connect(m_taches, &QListWidget::itemClicked, this, &FormListeActions::ListeTaches2030_Click);
}

void FormListeActions::ConstruireMenus() {
  m_menuUtilisateurs = new QMenu(this);
  m_menuUtilisateurs->setObjectName(QStringLiteral("MenuUtilisateurs"));
  m_menuListeActions = new QMenu(this);
  m_menuListeActions->setObjectName(QStringLiteral("MenuListeActions"));
  // Adds one command and returns its action, so that the caller can make it the default or keep
  // it, as is done for the mark-as-done entry that each press on a row enables or disables.
  auto entree = [this](const char* nom, const QString& texte, void (FormListeActions::*commande)()) {
    QAction* action = m_menuListeActions->addAction(texte);
    // One of the names has accents, which fromLatin1 would misread from a UTF-8 source.
    action->setObjectName(QString::fromUtf8(nom));
    connect(action, &QAction::triggered, this, commande);
    return action;
  };
  m_menuListeActions->setDefaultAction(entree("OuvrirSoc", QStringLiteral("Consulter la société"), &FormListeActions::OuvrirSoc_Click));
  entree("MenuConsultEvt", QStringLiteral("Editer l'évènement"), &FormListeActions::MenuConsultEvt_Click);
  entree("MenuImprEVT", QStringLiteral("Imprimer l'évènement"), &FormListeActions::MenuImprEVT_Click);
  m_menuListeActions->addSeparator()->setObjectName(QStringLiteral("TR"));
  m_marquerRealise = entree("MenuMarquerRéalisé", QStringLiteral("Marquer comme réalisé"), &FormListeActions::MenuMarquerRealise_Click);
  entree("MenuSupprimer", QStringLiteral("Supprimer"), &FormListeActions::MenuSupprimer_Click);
  m_menuImpression = new QMenu(this);
  m_menuImpression->setObjectName(QStringLiteral("MenuImprimerListeActions"));
  const QString libelles[] = {QStringLiteral("Actions de la journée en cours"), QStringLiteral("Actions de la journée de demain"),
                              QStringLiteral("Action de la semaine affichée"), QStringLiteral("-"),
                              QStringLiteral("Rapport d'activité semaine affichée")};
  // The separator takes index 3 like any entry, so the activity report keeps index 4. That index
  // is passed unchanged to Impressions::Actions, so inserting or moving a label changes what gets
  // printed.
  for (int i = 0; i < 5; ++i) {
    QAction* action = libelles[i] == u"-" ? m_menuImpression->addSeparator() : m_menuImpression->addAction(libelles[i]);
    action->setObjectName(QStringLiteral("MenuImprListAct%1").arg(i));
    connect(action, &QAction::triggered, this, [this, i] { MenuImprListAct_Click(i); });
  }
}

// Searches direct children only and gives null for an unknown name. Callers use the result
// directly, so the pictures must keep these names and stay children of the panel.
QLabel* FormListeActions::Image(const QString& nom) const { return findChild<QLabel*>(nom, Qt::FindDirectChildrenOnly); }

void FormListeActions::Form_MouseMove() {
  Image(QStringLiteral("Image1"))->show();
  Image(QStringLiteral("Image3"))->show();
  Image(QStringLiteral("Image2"))->hide();
}

void FormListeActions::UpListe_Click() {
  // Five rows or fewer leave nothing to scroll. Otherwise Defiler changes m_liste in place and the
  // rows are rewritten from it; derniereLigne is an inclusive index, so a value of 2 redraws rows
  // 0, 1 and 2.
  if (m_liste.Total() <= 5) return;
  Agenda::Defiler(m_liste);
  for (int i = 0; i <= m_liste.derniereLigne && i < 5; ++i) AfficherLigne(i, m_liste.lignes.at(i));
}

void FormListeActions::RemplirMenuUtilisateurs() {
  // Actions are kept from one opening to the next and reused by index. Hiding them all first makes
  // the entries of users no longer listed disappear.
  for (QAction* item : std::as_const(m_itemsUtilisateurs)) item->setVisible(false);
  for (const Agenda::ElementUtilisateur& element : Agenda::ElementsMenuUtilisateurs(Principale::ListeUtilisateurs, m_utilisateurAffiche)) {
    // A reference into the map: a new index gives a null entry, and the assignment below stores
    // the created action in the map itself.
    QAction*& item = m_itemsUtilisateurs[element.index];
    if (!item) {
      item = new QAction(this);
      item->setObjectName(QStringLiteral("MenuItemUtil%1").arg(element.index));
      item->setCheckable(true);
      // The index is copied into the lambda because the loop's element no longer exists when the
      // entry is chosen.
      connect(item, &QAction::triggered, this, [this, index = element.index] { MenuItemUtil_Click(index); });
    }
    item->setText(element.libelle);
    item->setChecked(element.coche);
    item->setVisible(true);
  }
  // Items in the order of their numbers; they belong to the panel, so taking
  // them out of the menu keeps them.
  for (QAction* item : m_menuUtilisateurs->actions()) m_menuUtilisateurs->removeAction(item);
  for (QAction* item : std::as_const(m_itemsUtilisateurs)) m_menuUtilisateurs->addAction(item);
}

void FormListeActions::ImageMenuListe_Click(int) {
  // Filled just before opening, so the check marks follow the current filter. The exec call then
  // waits until the menu closes.
  RemplirMenuUtilisateurs();
  m_menuUtilisateurs->exec(mapToGlobal(QPoint(Twips::VersPixels(100), m_entonnoir->y() + Twips::VersPixels(200))));
}

void FormListeActions::MenuItemUtil_Click(int index) {
  QAction* item = m_itemsUtilisateurs.value(index);
  if (!item) return;
  // The entry's text itself becomes the filter given to the list and to printing, so a change of
  // label in this menu would change what is selected.
  m_utilisateurAffiche = item->text();
  DefinirEntonnoir(Agenda::FiltreDuLogin(m_utilisateurAffiche, Login()));
  ActualiserListe();
}

void FormListeActions::DefinirEntonnoir(bool bleu) {
  m_filtreBleu = bleu;
  m_entonnoir->setPixmap(Entonnoir(bleu ? QColor(40, 100, 210) : QColor(240, 140, 20)));
}

const Agenda::Ligne& FormListeActions::LigneChoisie() const {
  // An index outside the rows is brought back to the nearest one, so -1 gives row 0. The result
  // refers to m_liste, which a refresh replaces: callers that go on to change or open an event
  // copy the line first.
  return m_liste.lignes.at(std::clamp(m_ligneSelectionnee, 0, Agenda::kNombreLignes - 1));
}

void FormListeActions::TitreAction_MouseDown(int index, int bouton) {
  if (index < 0 || index >= Agenda::kNombreLignes) return;
  // Any button selects the row, and the selection is made before the menu opens because the menu's
  // commands read it through LigneChoisie.
  m_ligneSelectionnee = index;
  m_marquerRealise->setEnabled(Agenda::PeutMarquerRealise(LigneChoisie().titre, LigneChoisie().couleur));
  if (bouton == Qt::RightButton) m_menuListeActions->exec(QCursor::pos());
}

void FormListeActions::TexteAction_MouseDown(int index, int bouton) { TitreAction_MouseDown(index, bouton); }

// The company window is loaded before it is asked to display the number, then brought to the front
// and recorded as the current screen.
void FormListeActions::AfficherSociete(int numSoc) {
  Fenetres::Charger(NomsSocietes::FormProspect::Nom);
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, numSoc);
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
}

namespace {
QString NumSocieteAffichee() { return Contexte::Societe().Texte(QStringLiteral("Num")); }
}  // namespace

void FormListeActions::TitreAction_Click(int index) {
  if (index < 0 || index >= Agenda::kNombreLignes) return;
  // An event without company has none to show.
  const int numSoc = Agenda::NumeroDeBoite(m_liste.lignes.at(index).numSoc);
  if (numSoc > 0) AfficherSociete(numSoc);
}

void FormListeActions::TexteAction_Click(int index) {
  if (index < 0 || index >= Agenda::kNombreLignes) return;
  const QString numSoc = m_liste.lignes.at(index).numSoc;
  setCursor(Qt::WaitCursor);
  // Unlike a click on the title, which reloads the company each time, a click on the text does so
  // only when another company is on display.
  if (numSoc != NumSocieteAffichee() && Agenda::NumeroDeBoite(numSoc) > 0) AfficherSociete(Agenda::NumeroDeBoite(numSoc));
  unsetCursor();
}

void FormListeActions::TitreAction_DblClick(int) { MenuConsultEvt_Click(); }

void FormListeActions::TexteAction_DblClick(int) { MenuConsultEvt_Click(); }

void FormListeActions::OuvrirSoc_Click() {
  const QString numSoc = LigneChoisie().numSoc;
  // The company is loaded only if it differs from the one displayed, but its window comes to the
  // front in either case.
  if (numSoc != NumSocieteAffichee() && Agenda::NumeroDeBoite(numSoc) > 0)
    Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem, Agenda::NumeroDeBoite(numSoc));
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
}

void FormListeActions::MenuConsultEvt_Click() {
  const Agenda::Ligne ligne = LigneChoisie();
  // A line without a company number opens nothing. The company name from the title is written
  // after AfficherItem, so that loading the event does not replace it.
  if (ligne.numSoc.isEmpty()) return;
  QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, Agenda::NumeroDeBoite(ligne.numEvt),
                    Agenda::NumeroDeBoite(ligne.numSoc));
  if (const std::optional<QString> societe = Agenda::SocieteDuTitre(ligne.titre))
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, *societe);
}

void FormListeActions::MenuImprEVT_Click() { Impressions::Evenement(Agenda::NumeroDeBoite(LigneChoisie().numEvt)); }

void FormListeActions::MenuMarquerRealise_Click() {
  // The store's mark-done asks the right itself.
  const Agenda::Ligne ligne = LigneChoisie();
  (void)MarquerRealise(Agenda::NumeroDeBoite(ligne.numEvt), Agenda::NumeroDeBoite(ligne.numSoc), QString(), QString());
}

void FormListeActions::MenuSupprimer_Click() {
  // The right is checked before anything is deleted. The list is not redrawn here: the panel
  // follows the journal's notification, set up in the constructor.
  if (!Habilitation(Droit::SuppressionEvenements)) {
    AfficherMessage(kRefusDroits, 0);
    return;
  }
  const Agenda::Ligne ligne = LigneChoisie();
  (void)SupprimerEvenement(Agenda::NumeroDeBoite(ligne.numEvt), Agenda::NumeroDeBoite(ligne.numSoc), m_dateEnCours->text(),
                           ligne.texte);
}

void FormListeActions::Imprimer_Click() { m_menuImpression->exec(QCursor::pos()); }

void FormListeActions::MenuImprListAct_Click(int index) { Impressions::Actions(index, m_dateEnCours->text(), m_utilisateurAffiche); }

void FormListeActions::Image2_Click() {
  // Unloading the editor first means that a new event starts in a fresh window, not in one still
  // holding the event opened before.
  Fenetres::Decharger(NomsAgenda::FormAction::Nom);
  Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
}

void FormListeActions::ListeTaches2030_Click() {
  const QListWidgetItem* tache = m_taches->currentItem();
  if (!tache) return;
  QWidget* editeur = Fenetres::AuPremierPlan(NomsAgenda::FormAction::Nom);
  // The number stored with the item identifies the event. Company 0 is passed, and the name is
  // taken from the task's text and written afterwards.
  Fenetres::Appeler(NomsAgenda::FormAction::Nom, NomsAgenda::FormAction::AfficherItem, tache->data(Qt::UserRole).toInt(), 0);
  BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, Agenda::SocieteDeLaTache(tache->text()));
}

void FormListeActions::Jour_Click(int index) {
  QLabel* cellule = m_jours42.value(index);
  // Cells outside the month have no text and do not react.
  if (!cellule || cellule->text().isEmpty()) return;
  if (Principale::EcranEnCours.toInt() == 1) Fenetres::Decharger(NomsAgenda::FormNewCal::Nom);
  const QDate affiche = DateEnCours();
  const QDate premier(affiche.year(), affiche.month(), 1);
  // The date is worked out from the first of the month shown, the offset of that day in the grid
  // and the cell number; the cell's text is not parsed.
  const QDate jour = Agenda::JourDeLaCellule(premier, Agenda::DecalageMois(premier), index);
  if (!jour.isValid()) return;
  DefinirDateEnCours(jour);
  // The grid is not redrawn on a click, so the day's state is read from the cell's colour, black
  // being the marked one. ActualiserListe compares it with what it finds, so it has to be set
  // before that call.
  m_jourCourantGras = cellule->palette().color(QPalette::WindowText) == QColor(Qt::black);
  // Only the backgrounds change: each cell keeps its text colour, and the previous selection
  // returns to white.
  for (QLabel* autre : std::as_const(m_jours42))
    Colorer(*autre, autre->palette().color(QPalette::WindowText), autre == cellule ? QColor(255, 192, 160) : QColor(Qt::white));
  if (Fenetres::FormChargee(NomsAgenda::FormNewCal::Nom))
    BoitesEcrans::Ecrire(Fenetres::Instance(NomsAgenda::FormNewCal::Nom), NomsAgenda::FormNewCal::DateConsult, m_dateEnCours->text());
  Dates::DateReference = QDateTime(jour, QTime(0, 0));
  ActualiserListe();
}

void FormListeActions::ChangerMois(QDate (*pas)(const QDate&)) {
  DefinirDateEnCours(pas(DateEnCours()));
  // The old month's bold days are dropped, otherwise the first drawing would put them on the same
  // numbers of the new month. Processing events lets that drawing appear before the calculation,
  // which may take time.
  m_jours = {};
  AfficherMois();
  setCursor(Qt::WaitCursor);
  QApplication::processEvents();
  CalculJoursGras(false);
  AfficherMois();
  unsetCursor();
}

void FormListeActions::MoisPrecedent_Click() { ChangerMois(Dates::ReculerMois); }

void FormListeActions::MoisSuivant_Click() { ChangerMois(Dates::AvancerMois); }

void FormListeActions::ActionsRestantes_Click() {
  const QDate jour = DateEnCours();
  // The bounds take in the whole day whatever the time: for 14 March, 18:30 is included and 15
  // March 00:00 is not. Events of the displayed user and those under kTous are exported, if dated
  // after their creation and attached to an existing company. The values must stay in the order of
  // the question marks.
  ExporterCSV(QStringLiteral("SELECT s.RaisonSociale, e.DateEvenement, e.DateCreationEvt, e.Detail, e.Utilisateur "
                             "FROM Societes s INNER JOIN Evenements e ON s.Num = e.NumSoc "
                             "WHERE e.DateEvenement >= ? AND e.DateEvenement < ? AND (e.Utilisateur = ? OR e.Utilisateur = ?) "
                             "AND e.DateEvenement > e.DateCreationEvt ORDER BY e.DateEvenement, e.Utilisateur"),
              {Dates::DateSQL(jour), Dates::DateSQL(jour.addDays(1)), m_utilisateurAffiche, Evenements::kTous});
}

void FormListeActions::Fermer_Click() {
  // The company window takes the full width of its parent, including the space this panel leaves,
  // and keeps its height.
  if (QWidget* prospect = Fenetres::Enveloppe(NomsSocietes::FormProspect::Nom))
    if (const QWidget* cadre = prospect->parentWidget()) prospect->resize(cadre->width(), prospect->height());
  Fenetres::Decharger(NomsAgenda::FormNewCal::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  // The panel goes once this click is handled.
  QTimer::singleShot(0, [] { Fenetres::Decharger(NomsAgenda::FormListeActions::Nom); });
}

// The text must stay in dd/MM/yyyy: anything else gives an invalid date, which the callers mostly
// use without testing.
QDate FormListeActions::DateEnCours() const { return QDate::fromString(m_dateEnCours->text(), QStringLiteral("dd/MM/yyyy")); }

void FormListeActions::DefinirDateEnCours(const QDate& jour) { m_dateEnCours->setText(Evenements::TexteJour(jour)); }

void FormListeActions::MontrerJour(const QDate& jour) {
  if (!jour.isValid()) return;
  const QDate avant = DateEnCours();
  DefinirDateEnCours(jour);
  // Year and month are both compared, since March of two different years needs different bold
  // days. The calculation reads the date box, hence its place after DefinirDateEnCours.
  if (jour.year() != avant.year() || jour.month() != avant.month()) CalculJoursGras(false);
  // The new day's own state: the drawing raises it when the day holds open actions.
  m_jourCourantGras = false;
  AfficherMois();
  ActualiserListe();
}

// Writes one line of the list into the given row: both labels in the line's colour, then the two
// hidden numbers. Visibility comes last, once the contents are in place.
void FormListeActions::AfficherLigne(int index, const Agenda::Ligne& ligne) {
  QFrame* rangee = m_rangees.at(index);
  for (const auto& [nom, texte] : {std::pair{"TitreAction", ligne.titre}, std::pair{"TexteAction", ligne.texte}}) {
    QLabel* libelle = rangee->findChild<QLabel*>(QString::fromLatin1(nom) + QString::number(index));
    libelle->setText(texte.trimmed());
    QPalette palette = libelle->palette();
    palette.setColor(QPalette::WindowText, ligne.couleur);
    libelle->setPalette(palette);
  }
  rangee->findChild<QLineEdit*>(QStringLiteral("NumSoc%1").arg(index))->setText(ligne.numSoc);
  rangee->findChild<QLineEdit*>(QStringLiteral("NumEvt%1").arg(index))->setText(ligne.numEvt);
  rangee->setVisible(ligne.visible);
}

// One step of the slide: the rows and the counter change their left edge and keep their height on
// the panel. Processing events paints the step, and the pause blocks the interface for at least 10
// ms, so twenty steps cost at least 200 ms.
void FormListeActions::Glisser(int gauche, int nombre) {
  for (int i = 0; i < nombre && i < m_rangees.size(); ++i) m_rangees.at(i)->move(Twips::VersPixels(gauche), m_rangees.at(i)->y());
  m_restantes->move(Twips::VersPixels(gauche), m_restantes->y());
  QApplication::processEvents();
  QThread::msleep(10);
}

void FormListeActions::ActualiserListe() {
  const QDate jour = DateEnCours();
  for (int i = 0; i < Agenda::kNombreLignes; ++i)
    m_rangees.at(i)->setGeometry(0, Twips::VersPixels(Agenda::HautLigne(i)), width(), Twips::VersPixels(1000));
  // The slides are for the eye; an offscreen panel has none.
  const bool glisser = jour != m_dateAffichee && QGuiApplication::platformName() != u"offscreen";
  const bool plusTot = jour < m_dateAffichee;
  // The slide out runs before the list is rebuilt, so it is the previous day's rows that leave.
  // plusTot selects the direction from the old date, which is why m_dateAffichee is updated only
  // after the slide in.
  if (glisser)
    for (const int x : Agenda::GlissementSortie(plusTot)) Glisser(x, Agenda::kNombreLignes);
  const std::shared_ptr<Base> base = OuvrirBase();
  // When the base cannot be opened, an empty list replaces the old one, so the previous day's
  // actions do not remain under the new date.
  m_liste = base ? Agenda::ConstruireListe(*base, jour, m_utilisateurAffiche, Login(), Principale::Recurrents) : Agenda::ListeDuJour();
  for (int i = 0; i < 5; ++i) m_rangees.at(i)->hide();
  for (int i = 0; i < Agenda::kNombreLignes; ++i)
    if (m_liste.lignes.at(i).visible) AfficherLigne(i, m_liste.lignes.at(i));
  ActualiserTaches2030();
  const int c = m_liste.compteur;
  // The undated tasks, just placed at the bottom, move to the first free row when the list ends
  // less than 1000 twips above them. With the frame at 8000, an end at 6000 leaves it there, while
  // an end at 7500 moves it to 7500.
  if (c > 1 && Agenda::HautLigne(std::min(c, 11)) > Twips::DepuisPixels(m_cadreTaches->y()) - 1000)
    m_cadreTaches->move(0, Twips::VersPixels(Agenda::HautLigne(std::min(c, 11))));
  const Agenda::Compteur compteur = Agenda::CompteurRestantes(m_liste.Total(), m_liste.nbRealisees);
  m_restantes->setText(compteur.texte);
  m_restantes->setGeometry(m_restantes->x(), Twips::VersPixels(compteur.haut), width(), m_restantes->sizeHint().height());
  m_restantes->setVisible(m_liste.Total() > 0);
  if (glisser)
    for (const int x : Agenda::GlissementEntree(plusTot)) Glisser(x, c);
  m_dateAffichee = jour;
  // isHidden tells whether the row itself was hidden. isVisible would also be false for every row
  // while the panel is not yet shown, and the "no action" text would then appear wrongly.
  m_label2->setVisible(m_rangees.at(0)->isHidden());
  // The list and the grid disagree about this day, so the stored bold days are out of date. The
  // cache file is removed first because the calculation is not forced and could otherwise take the
  // old days from it.
  if (m_liste.trouve != m_jourCourantGras) {
    QFile::remove(m_fichierCacheCal);
    CalculJoursGras(false);
    AfficherMois();
  }
}

void FormListeActions::ActualiserTout() {
  // Forced calculation, then the grid, then the list: in this order the list compares itself with
  // a day state that is already up to date.
  CalculJoursGras(true);
  AfficherMois();
  ActualiserListe();
}

void FormListeActions::CalculJoursGras(bool forcer) {
  const QDate jour = DateEnCours();
  // The file name follows the login and the date shown, and is kept so that ActualiserListe can
  // remove this cache and ActualiserJour can rewrite it.
  m_fichierCacheCal = Agenda::FichierCacheCal(Login(), jour);
  m_jours = Agenda::CalculJoursGras(Login(), jour, forcer, Principale::Coche(QStringLiteral("ModeRapide")) == 1,
                                    Principale::Recurrents);
}

// Updates a single day without recalculating the month. A date from kJourSansDate on stands for an
// undated task and touches only the task list; a day in another month just loses that month's
// cache file.
void FormListeActions::ActualiserJour(const QDate& jour) {
  if (jour >= Evenements::kJourSansDate) {
    ActualiserTaches2030();
    return;
  }
  const QDate affiche = DateEnCours();
  if (jour.year() != affiche.year() || jour.month() != affiche.month()) {
    QFile::remove(Agenda::FichierCacheCal(Login(), jour));
    return;
  }
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Days are stored as two digits between spaces: day 5 is added as " 05 ". RetirerJour has to
  // recognise the same form.
  if (Agenda::JourAUnePlanifiee(*base, Login(), jour))
    m_jours.gras += QStringLiteral(" %1 ").arg(jour.day(), 2, 10, QChar(u'0'));
  else
    m_jours.gras = Agenda::RetirerJour(m_jours.gras, jour.day());
  if (m_fichierCacheCal.isEmpty()) m_fichierCacheCal = Agenda::FichierCacheCal(Login(), affiche);
  // The corrected days go back to the cache file, so that the next reading agrees with the grid
  // drawn below.
  Agenda::EcrireCacheCal(m_fichierCacheCal, m_jours);
  AfficherMois();
  if (jour == affiche) ActualiserListe();
}

// The one place where cell colours should be changed: the palette serves the screen and
// Jour_Click, the properties serve CasesAffichees, and both must agree.
void FormListeActions::Colorer(QLabel& cellule, const QColor& texte, const QColor& fond) {
  QPalette palette = cellule.palette();
  palette.setColor(QPalette::WindowText, texte);
  palette.setColor(QPalette::Window, fond);
  cellule.setPalette(palette);
  // The action editor's month picker copies them when it shows the same month.
  cellule.setProperty(NomsAgenda::FormListeActions::CouleurTexte, texte);
  cellule.setProperty(NomsAgenda::FormListeActions::CouleurFond, fond);
}

std::optional<CasesMois> FormListeActions::CasesAffichees(const QString& legende) const {
  // The month title serves as the key: if the caller asks for another month, there is nothing to
  // copy and it gets no value.
  if (m_mois->text() != legende) return std::nullopt;
  CasesMois cases = CalendrierMois::CasesVides();
  for (int i = 0; i < 42 && i < m_jours42.size(); ++i) {
    const QLabel* cellule = m_jours42.at(i);
    CaseJour& c = cases[i];
    c.legende = cellule->text();
    const QColor texte = cellule->property(NomsAgenda::FormListeActions::CouleurTexte).value<QColor>();
    const QColor fond = cellule->property(NomsAgenda::FormListeActions::CouleurFond).value<QColor>();
    // rgb() carries the opacity in its top byte, which the mask removes: the selected background
    // (255, 192, 160) is 0xFFFFC0A0 and becomes 0xFFC0A0. A cell without a stored colour keeps the
    // default from CasesVides.
    if (texte.isValid()) c.texte = texte.rgb() & 0xFFFFFF;
    if (fond.isValid()) c.fond = fond.rgb() & 0xFFFFFF;
    c.gras = cellule->font().bold();
  }
  return cases;
}

void FormListeActions::AfficherMois() {
  const QDate jour = DateEnCours();
  m_mois->setText(TraitementChaines::NomPropre(QLocale(QLocale::French).toString(jour, QStringLiteral("MMMM yyyy"))));
  // Besides the 42 cells, the grid reports through the pointer whether the day shown is marked,
  // which ActualiserListe checks later.
  const QList<Agenda::Cellule> cellules = Agenda::Grille(jour, m_jours, &m_jourCourantGras);
  for (int n = 0; n < 42; ++n) {
    QLabel* cellule = m_jours42.at(n);
    cellule->setText(cellules.at(n).texte);
    QFont police = cellule->font();
    police.setBold(cellules.at(n).gras);
    cellule->setFont(police);
    Colorer(*cellule, cellules.at(n).couleur, cellules.at(n).fond);
  }
}

void FormListeActions::ActualiserApresChangement() {
  // A change may concern any month, while the forced calculation below renews only the one shown,
  // so the login's caches are dropped first.
  Agenda::OublierCachesCal(Login());
  ActualiserTout();
  ActualiserTaches2030();
}

void FormListeActions::ActualiserTaches2030() {
  m_taches->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const Agenda::TacheSansDate& tache : Agenda::TachesSansDate(*base, Login(), Horloge::Maintenant())) {
    // Giving the list as parent adds the item to it and makes the list its owner.
    auto* item = new QListWidgetItem(tache.texte, m_taches);
    item->setData(Qt::UserRole, tache.num);
  }
  m_cadreTaches->setVisible(m_taches->count() > 0);
  PlacerCadreTaches();
}

void FormListeActions::PlacerCadreTaches() {
  // The height follows the number of tasks and the frame is anchored to the bottom, 100 twips
  // above the edge, so this runs after a refill as well as after a resize.
  const int hauteur = Twips::VersPixels(Agenda::HauteurCadreTaches(m_taches->count()));
  m_cadreTaches->setGeometry(0, height() - hauteur - Twips::VersPixels(100), width(), hauteur);
  m_cadreTaches->setVisible(m_taches->count() > 0);
}

void FormListeActions::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  m_calendrier->setGeometry(0, 0, width(), Twips::VersPixels(2780));
  m_label2->setGeometry(4, Twips::VersPixels(2820), width() - 8, m_label2->sizeHint().height());
  // The button overlaps the calendar, which takes the whole width, so it has to be raised above
  // it.
  m_fermer->setGeometry(width() - 24, 2, 20, 20);
  m_fermer->raise();
  // The new-event and printer pictures at the right end of the long date's
  // line, the scroll arrow at the right end of the list's strip: the grid
  // takes the panel's whole width.
  const int hautImages = Twips::VersPixels(2300);
  // The second value is the distance in pixels from the right edge. At a width of 320, the
  // new-event pair covers 244 to 270 and the printer pair 272 to 298. Each pale picture comes
  // after its strong one, so raising them in this order keeps it on top.
  for (const auto& [nom, droite] : {std::pair{"Image2", 76}, std::pair{"Image3", 76}, std::pair{"Imprimer", 48}, std::pair{"Image1", 48}}) {
    QLabel* image = Image(QString::fromLatin1(nom));
    image->setGeometry(width() - droite, hautImages, 26, 22);
    image->raise();
  }
  m_upListe->move(width() - Twips::VersPixels(165 + 60), m_upListe->y());
  m_upListe->raise();
  m_entonnoir->raise();
  PlacerCadreTaches();
}

// Links the three window names to functions that create them, so the calls made elsewhere by name
// can build a window when it is needed. Nothing is created here.
void EnregistrerFenetresAgenda() {
  Agenda::SuivreLeJournal();
  Fenetres::Enregistrer(NomsAgenda::FormListeActions::Nom, [] { return new FormListeActions; });
  Fenetres::Enregistrer(NomsAgenda::FormAction::Nom, [] { return new FormAction; });
  Fenetres::Enregistrer(NomsAgenda::FormNewCal::Nom, [] { return new FormNewCal; });
}
