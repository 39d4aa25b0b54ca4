/*
 * Runs the deals screen: the list of deals, the header with its strip of stages and outcome, and
 * four panes of detail. A click on a deal goes from eventFilter through CliquerNoeud to
 * AfficherAffaire, which fills m_detail and m_etat, shows them and asks for an analysis of the
 * journal. The analysis colours the strip and fills the follow-up tree. The hidden NumSoc box
 * carries the company number between these steps, so it must be written before an analysis is
 * asked for. Edits in the panes mark m_etat as modified, and a timer saves it.
 */
#include "sales/FormAffaires.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/BoitesEcrans.h"
#include "core/Chemins.h"
#include "core/Droits.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Impressions.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Rafraichissement.h"
#include "mail/NomsMail.h"
#include "platform/DialoguesFichier.h"
#include "platform/Twips.h"
#include "sales/AffaireStore.h"
#include "sales/ArbreAffairesVue.h"
#include "sales/CacheAffaires.h"
#include "sales/DetectionAffaires.h"
#include "sales/NomsVentes.h"
#include "sales/SuiviAffaire.h"
#include "sales/SuiviAffaireVue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QActionGroup>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using DispositionAffaires::kOnglets;

// The design's positions, in twips.
constexpr int kGaucheBande = 7845;
// The strip is stacked from here: the label ends at 690 + 585 = 1275, the coloured bar runs from
// 1290 to 1575, and the tick box starts at 1620. Changing one height means moving what lies below
// it.
constexpr int kHautLibPip = 690;
constexpr int kHauteurLibPip = 585;  // three lines of a long label
constexpr int kHautPip = 1290;
constexpr int kHautRealise = 1620;
constexpr int kLargeurFrame2 = 900;
constexpr int kHautVolets = 2760;

void Placer(QWidget* w, int gauche, int haut, int largeur, int hauteur) {
  w->setGeometry(Twips::Rectangle(gauche, haut, largeur, hauteur));
}
// The position is applied in all cases, while an absent width or height keeps the widget's present
// one, read back from its geometry in twips. The layout uses this when it has no valid size to
// give.
void PlacerSiPositif(QWidget* w, int gauche, int haut, std::optional<int> largeur, std::optional<int> hauteur) {
  const QRect actuel = Twips::DepuisPixels(w->geometry());
  Placer(w, gauche, haut, largeur.value_or(actuel.width()), hauteur.value_or(actuel.height()));
}

QLabel* Libelle(QWidget* parent, const QString& texte, const QString& nom = QString()) {
  auto* l = new QLabel(texte, parent);
  if (!nom.isEmpty()) l->setObjectName(nom);
  return l;
}
QLineEdit* Boite(QWidget* parent, const QString& nom) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(nom);
  return b;
}
QFrame* Ligne(QWidget* parent) {
  auto* l = new QFrame(parent);
  l->setFrameShape(QFrame::HLine);
  l->setStyleSheet(QStringLiteral("color: rgb(134, 165, 209);"));
  return l;
}
// A label that answers a click, with the pointing hand.
void Cliquable(QLabel* l) { l->setCursor(Qt::PointingHandCursor); }

// Ends with a semicolon so that callers can append further properties, as the strip does with its
// white text.
QString Couleur(const QColor& c) { return QStringLiteral("background-color: %1;").arg(c.name()); }

}  // namespace

FormAffaires::FormAffaires(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Affaires"));
  setMouseTracking(true);
  Construire();
  m_etat.UtilisateurFiltre = Principale::Utilisateur();
  m_rafraichissement = std::make_unique<Rafraichissement>(RangVue::Affaires, [this] { InitSuiviAffaire(); });
  const auto journalModifie = [this](int numSoc) {
    // An empty box reads as 0, so a journal change is ignored while no deal is shown, and so is a
    // change to another company.
    const int affichee = BoitesEcrans::Lire(this, QStringLiteral("NumSoc")).toInt();
    if (affichee > 0 && numSoc == affichee) m_rafraichissement->Demander();
  };
  connect(&Notificateur::Instance(), &Notificateur::EvenementsModifies, this, journalModifie);
  connect(&Notificateur::Instance(), &Notificateur::JournalSignale, this, [journalModifie](int numSoc) { journalModifie(numSoc); });
  // The autosave, from the opening on.
  m_timer1 = new QTimer(this);
  m_timer1->setObjectName(QStringLiteral("Timer1"));
  // Ticks every second for the life of the screen. EnregistrerAutomatique tests the state before
  // it opens the database, so an idle tick costs little.
  m_timer1->setInterval(1000);
  connect(m_timer1, &QTimer::timeout, this, &FormAffaires::EnregistrerAutomatique);
  m_timer1->start();
  resize(Twips::VersPixels(19500), Twips::VersPixels(10500));
}

FormAffaires::~FormAffaires() = default;

// ---------------------------------------------------------------- widgets

void FormAffaires::Construire() {
  // Holds the number of the company shown, as text. AfficherAffaire writes it; Analyser,
  // OuvrirSociete and the journal notifications read it back by this name.
  Fenetres::NouvelleBoite(this, QStringLiteral("NumSoc"))->hide();
  // Created before the other visible children, so it stays beneath them: Qt stacks later siblings
  // on top.
  m_fond = new QFrame(this);
  m_fond->setObjectName(QStringLiteral("Shape0"));
  m_fond->setStyleSheet(QStringLiteral("#Shape0 { background-color: rgb(244, 247, 252); }"));
  ConstruireListe();
  ConstruireEntete();
  ConstruireVolets();
  // The hover panel is built before the outcome frame and the panes, so without this it would open
  // underneath them.
  m_framePip->raise();
}

void FormAffaires::ConstruireListe() {
  m_cadreListe = new QFrame(this);
  m_cadreListe->setObjectName(QStringLiteral("NouveauCadre1"));
  m_cadreListe->setFrameShape(QFrame::StyledPanel);
  m_intitule = Libelle(m_cadreListe, ListesAffaires::kIntitule, QStringLiteral("Intitule"));
  m_intitule->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Cliquable(m_intitule);
  Placer(m_intitule, 390, 45, 4100, 285);
  m_recherche = Boite(m_cadreListe, QStringLiteral("Recherche"));
  m_recherche->setToolTip(QStringLiteral("Raisonsociale ou référence"));
  Placer(m_recherche, 4560, 45, 2640, 285);
  m_loupe = new QPushButton(m_cadreListe);
  m_loupe->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  m_loupe->setObjectName(QStringLiteral("Loupe"));
  m_loupe->setFlat(true);
  Placer(m_loupe, 7230, 45, 330, 285);
  m_reinitialiser = new QPushButton(m_cadreListe);
  m_reinitialiser->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  m_reinitialiser->setObjectName(QStringLiteral("Reinitialiser"));
  m_reinitialiser->setToolTip(QStringLiteral("Réinitialiser et actualiser la liste"));
  m_reinitialiser->setFlat(true);
  Placer(m_reinitialiser, 15, 15, 330, 330);
  Placer(Libelle(m_cadreListe, QStringLiteral("Depuis le")), 1035, 375, 1020, 225);
  m_dateDeb = Boite(m_cadreListe, QStringLiteral("DateDeb"));
  // A starting text only: FormLoad replaces it at the first show.
  m_dateDeb->setText(QStringLiteral("01/01/2014"));
  Placer(m_dateDeb, 2100, 345, 1200, 255);
  m_listeAff = new QTreeWidget(m_cadreListe);
  m_listeAff->setObjectName(QStringLiteral("ListeAff"));
  ArbreAffairesVue::Preparer(*m_listeAff);
  // The filter sits on the viewport, where the tree's mouse events arrive. It uses both the press,
  // for AppuyerListe, and the release, for CliquerNoeud.
  m_listeAff->viewport()->installEventFilter(this);
  m_nouvelleAffaire = new QPushButton(QStringLiteral("+ Nouvelle affaire"), m_cadreListe);
  m_nouvelleAffaire->setObjectName(QStringLiteral("NouvelleAffaire"));
  m_nouvelleAffaire->setFlat(true);

  // The command images of the list pane: fold the tree, the state filter,
  // the grouping, the user.
  const struct {
    // This number, and not the position in the table, names the button and selects the case in
    // ImageMenuListe_Click. The values are 0, 2, 4 and 5, so they must not be renumbered in
    // sequence.
    int index;
    QStyle::StandardPixmap image;
    const char* bulle;
  } images[] = {{0, QStyle::SP_ToolBarVerticalExtensionButton, ""},
                {2, QStyle::SP_FileDialogListView, "Filtrer les actions"},
                {4, QStyle::SP_FileDialogDetailedView, ""},
                {5, QStyle::SP_DirHomeIcon, ""}};
  // Each button is 330 wide and the step is 390, which puts the four at 5610, 6000, 6390 and 6780.
  int gaucheImage = 5610;
  for (const auto& i : images) {
    auto* bouton = new QPushButton(m_cadreListe);
    bouton->setObjectName(QStringLiteral("ImageMenuListe%1").arg(i.index));
    bouton->setIcon(style()->standardIcon(i.image));
    bouton->setFlat(true);
    if (*i.bulle) bouton->setToolTip(QString::fromUtf8(i.bulle));
    Placer(bouton, gaucheImage, 330, 330, 285);
    gaucheImage += 390;
    m_imagesMenuListe[i.index] = bouton;
    // The index is copied into the lambda because the table is local to this method and is gone
    // when the button is clicked.
    connect(bouton, &QPushButton::clicked, this, [this, index = i.index] { ImageMenuListe_Click(index); });
  }
  // The state filter and the grouping: one entry ticked in each.
  m_menuAffaires = new QMenu(this);
  m_menuAffaires->setObjectName(QStringLiteral("MenuAffaires"));
  auto* groupeFiltre = new QActionGroup(m_menuAffaires);
  const char* nomsFiltre[] = {"MenuAffToutes", "MenuAffEnCours", "MenuAffOK", "MenuAffKO"};
  // The loop counter picks the label and the object name and is also cast to
  // ListesAffaires::Filtre, so these three orders must agree.
  for (int i = 0; i < 4; ++i) {
    QAction* entree = m_menuAffaires->addAction(CommandesAffaires::kLibellesFiltre.at(i));
    entree->setObjectName(QString::fromLatin1(nomsFiltre[i]));
    entree->setCheckable(true);
    // setChecked does not emit triggered, so ticking the current entry while the menu is built
    // does not load the lists.
    entree->setChecked(i == int(m_filtre));
    groupeFiltre->addAction(entree);
    connect(entree, &QAction::triggered, this, [this, i] {
      m_filtre = ListesAffaires::Filtre(i);
      ChargerListesAffaires();
    });
  }
  m_menuTrier = new QMenu(this);
  m_menuTrier->setObjectName(QStringLiteral("MenuTrier"));
  auto* groupeTri = new QActionGroup(m_menuTrier);
  for (int i = 0; i < 4; ++i) {
    QAction* entree = m_menuTrier->addAction(CommandesAffaires::kLibellesTri.at(i));
    entree->setObjectName(QStringLiteral("MenutrierItem%1").arg(i));
    entree->setCheckable(true);
    entree->setChecked(i == int(m_tri));
    groupeTri->addAction(entree);
    // Choosing the entry already ticked still emits triggered, so it reloads the lists with the
    // same grouping.
    connect(entree, &QAction::triggered, this, [this, i] {
      m_tri = ListesAffaires::Tri(i);
      ChargerListesAffaires();
    });
  }
  m_menuUtil = new QMenu(this);
  m_menuUtil->setObjectName(QStringLiteral("MenuUtil"));

  m_menuDetAff = new QMenu(this);
  m_menuDetAff->setObjectName(QStringLiteral("MenuDetAff"));
  m_suivre = m_menuDetAff->addAction(QStringLiteral("Suivre"));
  m_suivre->setObjectName(QStringLiteral("MenuDetAffConf"));
  m_suivre->setCheckable(true);
  m_menuDetAff->addSeparator();
  m_supprimer = m_menuDetAff->addAction(QStringLiteral("Supprimer"));
  m_supprimer->setObjectName(QStringLiteral("MenuDetAffSup"));
  QAction* imprimer = m_menuDetAff->addAction(QStringLiteral("Imprimer"));
  imprimer->setObjectName(QStringLiteral("MenuDetAffImp"));

  connect(m_loupe, &QPushButton::clicked, this, &FormAffaires::ChargerListesAffaires);
  connect(m_recherche, &QLineEdit::returnPressed, this, &FormAffaires::ChargerListesAffaires);
  connect(m_reinitialiser, &QPushButton::clicked, this, &FormAffaires::Reinitialiser);
  connect(m_nouvelleAffaire, &QPushButton::clicked, this, &FormAffaires::NouvelleAffaire);
  // Reloads only once the typed date is judged complete, so the lists are not rebuilt at each key.
  // Being tied to textEdited, it also stays quiet when FormLoad or Reinitialiser writes the date.
  connect(m_dateDeb, &QLineEdit::textEdited, this, [this](const QString& texte) {
    if (CommandesAffaires::DateSaisieComplete(texte)) ChargerListesAffaires();
  });
  connect(m_suivre, &QAction::triggered, this, &FormAffaires::SuivreAffaire);
  connect(m_supprimer, &QAction::triggered, this, &FormAffaires::SupprimerAffaire);
  connect(imprimer, &QAction::triggered, this, [this] {
    if (m_etat.NumSoc > 0) (void)Impressions::DossierSociete(int(m_etat.NumSoc));
  });
}

void FormAffaires::ConstruireEntete() {
  m_raisonSociale = Libelle(this, QString(), QStringLiteral("RaisonSociale"));
  m_raisonSociale->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: bold; color: rgb(68, 102, 153);"));
  Cliquable(m_raisonSociale);
  m_raisonSociale->installEventFilter(this);
  m_ligneTitre = Ligne(this);
  m_infoPlus = Libelle(this, QString(), QStringLiteral("InfoPlus"));
  m_infoPlus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_image8 = new QPushButton(this);
  m_image8->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  m_image8->setObjectName(QStringLiteral("Image8"));
  m_image8->setFlat(true);
  m_image8->setToolTip(QStringLiteral("Etapes liées au processus de vente"));
  connect(m_image8, &QPushButton::clicked, this, &FormAffaires::OuvrirEditeurEtapes);

  for (int i = 0; i < EtapesVente::kPositions; ++i) {
    // The text is a placeholder until InitEtapes puts the stage legends in.
    m_libPip[i] = Libelle(this, QStringLiteral("Libelle process"), QStringLiteral("LibPip%1").arg(i));
    m_libPip[i]->setWordWrap(true);
    QFont petite = m_libPip[i]->font();
    petite.setPointSizeF(petite.pointSizeF() * 0.9);
    m_libPip[i]->setFont(petite);
    m_libPip[i]->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Without tracking, a label gets move events only while a button is held, and the hover panel
    // would not open on a plain move.
    m_libPip[i]->setMouseTracking(true);
    Cliquable(m_libPip[i]);
    m_libPip[i]->installEventFilter(this);
    m_pip[i] = Libelle(this, QString(), QStringLiteral("Pip%1").arg(i));
    m_pip[i]->setStyleSheet(Couleur(AnalyseAffaire::kAttente) + QStringLiteral(" color: white;"));
    m_realise[i] = new QCheckBox(EtapesVente::kRealise, this);
    m_realise[i]->setObjectName(QStringLiteral("Realise%1").arg(i));
    // clicked is sent for the user's click and not for setChecked, so MontrerAnalyse can set the
    // ticks without writing them back to the journal.
    connect(m_realise[i], &QCheckBox::clicked, this, [this, i] { CocherEtape(i); });
  }

  m_framePip = new QFrame(this);
  m_framePip->setObjectName(QStringLiteral("FramePip"));
  m_framePip->setFrameShape(QFrame::Box);
  m_framePip->setStyleSheet(QStringLiteral("#FramePip { background-color: rgb(255, 255, 225); }"));
  m_libPipDet = Libelle(m_framePip, QStringLiteral("Création et qualification"), QStringLiteral("LibPipDet"));
  m_libPipDet->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Placer(m_libPipDet, 120, 60, 4500, 255);
  m_dateItem = Libelle(m_framePip, QString(), QStringLiteral("DateItem"));
  Placer(m_dateItem, 120, 330, 4500, 255);
  m_texteItem = Libelle(m_framePip, QString(), QStringLiteral("TexteItem"));
  m_texteItem->setWordWrap(true);
  m_texteItem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Placer(m_texteItem, 120, 600, 4500, 1300);
  m_framePip->resize(Twips::VersPixels(4800), Twips::VersPixels(2000));
  m_framePip->hide();

  m_frame2 = new QFrame(this);
  m_frame2->setObjectName(QStringLiteral("Frame2"));
  m_frame2->setFrameShape(QFrame::StyledPanel);
  Placer(Libelle(m_frame2, QStringLiteral("Issue")), 60, 15, 800, 240);
  for (int i = 0; i < 4; ++i) {
    m_resOption[i] = new QRadioButton(m_frame2);
    m_resOption[i]->setObjectName(QStringLiteral("ResOption%1").arg(i));
    // The first three options are the outcomes of AffaireStore; the fourth stands for no outcome,
    // so it has no text in kIssues and no coloured mark beside it.
    m_resOption[i]->setToolTip(i < 3 ? AffaireStore::kIssues[i] : QStringLiteral("Aucune issue"));
    Placer(m_resOption[i], 90, 270 + i * 300, 330, 270);
    // clicked is also sent when the button is already on, which lets ChoisirIssue hear a second
    // click on the same outcome and ask for it to be cleared.
    connect(m_resOption[i], &QRadioButton::clicked, this, [this, i] { ChoisirIssue(i); });
    if (i == 3) continue;
    m_resultat[i] = Libelle(m_frame2, QString(), QStringLiteral("Resultat%1").arg(i));
    m_resultat[i]->setStyleSheet(Couleur(AffaireStore::kPale[i]));
    Placer(m_resultat[i], 480, 300 + i * 300, 300, 210);
  }

  auto* resume = Libelle(this, QStringLiteral("Résumé de l'affaire"));
  resume->setStyleSheet(QStringLiteral("font-weight: bold;"));
  Placer(resume, 7905, 2325, 2700, 285);
  m_referenceAffaire = Boite(this, QStringLiteral("ReferenceAffaire"));
  m_referenceAffaire->setReadOnly(true);
  m_libAffaire = Boite(this, QStringLiteral("LibAffaire"));
  m_libAffaire->setPlaceholderText(QStringLiteral("Intitulé de l'affaire"));
  m_libAffaire->setReadOnly(true);

  for (int i = 0; i < kOnglets; ++i) {
    m_itemAff[i] = Libelle(this, QString::fromLatin1(DispositionAffaires::kLibellesOnglets[i]),
                           QStringLiteral("ItemAff%1").arg(i));
    m_itemAff[i]->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(68, 102, 153);"));
    Cliquable(m_itemAff[i]);
    m_itemAff[i]->installEventFilter(this);
  }
  m_encadre = new QFrame(this);
  m_encadre->setObjectName(QStringLiteral("Encadre"));
  m_encadre->setFrameShape(QFrame::Box);
  // The marker is created after the tab labels and lies over the current one, so it must let
  // clicks through for the label to receive them.
  m_encadre->setAttribute(Qt::WA_TransparentForMouseEvents);
  m_encadre->setStyleSheet(QStringLiteral("#Encadre { border: 1px solid rgb(68, 102, 153); }"));
  m_separateur = new QFrame(this);
  m_separateur->setFrameShape(QFrame::VLine);
  m_separateur->setStyleSheet(QStringLiteral("color: rgb(134, 165, 209);"));
}

void FormAffaires::ConstruireVolets() {
  const QStringList titres = {QStringLiteral("Interlocuteur"), QStringLiteral("Suivi concernant cette affaire"),
                              QStringLiteral("Eléments financiers"), QStringLiteral("Données supplémentaires")};
  for (int i = 0; i < kOnglets; ++i) {
    m_volets[i] = new QFrame(this);
    m_volets[i]->setObjectName(QStringLiteral("FrameDetailAff%1").arg(i));
    // Tracking together with the filter lets a plain move over the pane close the hover panel,
    // since eventFilter hides it for a pane.
    m_volets[i]->setMouseTracking(true);
    m_volets[i]->installEventFilter(this);
    auto* titre = Libelle(m_volets[i], titres[i]);
    titre->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(68, 102, 153);"));
    Placer(titre, 120, 60, 5000, 255);
  }
  // 0: the people of the deal.
  QFrame* v = m_volets[0];
  m_nomContact = Libelle(v, QString(), QStringLiteral("NomContact"));
  m_adresse = Libelle(v, QString(), QStringLiteral("Adresse"));
  m_cpVille = Libelle(v, QString(), QStringLiteral("CPVille"));
  m_telephone = Libelle(v, QString(), QStringLiteral("Telephone"));
  m_email = Libelle(v, QString(), QStringLiteral("Email"));
  m_email->setStyleSheet(QStringLiteral("color: rgb(51, 85, 204); text-decoration: underline;"));
  // The five lines are stacked 270 apart, from 360 for the contact down to 1440 for the e-mail.
  int haut = 360;
  for (QLabel* l : {m_nomContact, m_adresse, m_cpVille, m_telephone, m_email}) {
    Placer(l, 240, haut, 8000, 255);
    Cliquable(l);
    l->installEventFilter(this);
    haut += 270;
  }
  // The loop gave all five lines a pointing hand, but eventFilter has no click action for the
  // telephone, so the arrow is put back.
  m_telephone->setCursor(Qt::ArrowCursor);
  Placer(Libelle(v, QStringLiteral("Catégorie")), 240, 1800, 1200, 255);
  m_categorie = Boite(v, QStringLiteral("Categorie"));
  m_categorie->setReadOnly(true);
  Placer(m_categorie, 1500, 1770, 3000, 285);
  Placer(Libelle(v, QStringLiteral("Statut")), 240, 2130, 1200, 255);
  m_statut = Boite(v, QStringLiteral("Statut"));
  m_statut->setReadOnly(true);
  Placer(m_statut, 1500, 2100, 3000, 285);
  auto* agent = Libelle(v, QStringLiteral("Utilisateur / Agent"));
  agent->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(68, 102, 153);"));
  Placer(agent, 120, 2550, 4000, 255);
  Placer(Libelle(v, QStringLiteral("Suivi par")), 240, 2880, 1200, 255);
  m_utilisateur = Boite(v, QStringLiteral("Utilisateur"));
  m_utilisateur->setReadOnly(true);
  m_utilisateur->installEventFilter(this);
  Placer(m_utilisateur, 1500, 2850, 3000, 285);
  m_listeUtil2 = new QListWidget(v);
  m_listeUtil2->setObjectName(QStringLiteral("ListeUtil2"));
  // Drawn over the boxes of the other actor when shown: it covers 3150 to 4650 and they start at
  // 3600. Those boxes are created later, so the list must be raised each time it opens.
  Placer(m_listeUtil2, 1500, 3150, 3000, 1500);
  m_listeUtil2->hide();
  auto* autre = Libelle(v, QStringLiteral("Autre acteur de l'affaire"));
  autre->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(68, 102, 153);"));
  Placer(autre, 120, 3300, 4000, 255);
  Placer(Libelle(v, QStringLiteral("Nom")), 240, 3630, 1200, 255);
  m_nomContactAss = Boite(v, QStringLiteral("NomContactAss"));
  Placer(m_nomContactAss, 1500, 3600, 3000, 285);
  Placer(Libelle(v, QStringLiteral("Société")), 240, 3960, 1200, 255);
  m_raisonSocialeAss = Boite(v, QStringLiteral("RaisonSocialeAss"));
  Placer(m_raisonSocialeAss, 1500, 3930, 3000, 285);
  m_listeContacts = new QListWidget(v);
  m_listeContacts->setObjectName(QStringLiteral("ListeContacts"));
  m_listeContacts->hide();
  m_nomContactAss->installEventFilter(this);
  connect(m_nomContactAss, &QLineEdit::textEdited, this, &FormAffaires::SaisirContactAssocie);
  connect(m_raisonSocialeAss, &QLineEdit::textEdited, this, [this](const QString& texte) {
    // The change is kept in m_etat at once and marked; the next timer tick that finds it fit to
    // save writes it.
    m_etat.RaisonSocialeAss = texte;
    m_etat.AffaireModifiee = true;
  });
  connect(m_listeContacts, &QListWidget::itemClicked, this, [this](QListWidgetItem* entree) {
    m_listeContacts->hide();
    // The entry's own text (surname in capitals, then the first name).
    m_etat.NomContactAss = entree->text();
    m_nomContactAss->setText(m_etat.NomContactAss);
    const qint64 num = entree->data(Qt::UserRole).toLongLong();
    // If the database cannot be opened, the chosen name is still kept and the deal still marked;
    // only the company lookup is skipped.
    if (auto base = OuvrirBase()) {
      const ValeurLue societe = base->Valeur(
          QStringLiteral("SELECT Societes.RaisonSociale FROM Contacts JOIN Societes ON Societes.Num = Contacts.NumSoc "
                         "WHERE Contacts.Num = ?"),
          {num});
      // A contact or company not found leaves the company box as it was.
      if (societe.Trouvee()) {
        m_etat.RaisonSocialeAss = societe.valeur.toString();
        m_raisonSocialeAss->setText(m_etat.RaisonSocialeAss);
      }
    }
    m_etat.AffaireModifiee = true;
  });
  connect(m_listeUtil2, &QListWidget::itemClicked, this, [this](QListWidgetItem* entree) {
    m_utilisateur->setText(entree->text());
    m_listeUtil2->hide();
  });

  // 1: the follow-up.
  v = m_volets[1];
  m_listeSuivi = new QTreeWidget(v);
  m_listeSuivi->setObjectName(QStringLiteral("ListeSuivi"));
  m_listeSuivi->setHeaderHidden(true);
  m_listeSuivi->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
  m_cadreSaisie = new QFrame(v);
  m_cadreSaisie->setObjectName(QStringLiteral("CadreSaisie"));
  // The tree ends 200 twips inside this frame: its content starts below.
  Placer(Libelle(m_cadreSaisie, QStringLiteral("Saisie rapide")), 0, 210, 1400, 240);
  m_texteSaisi = Boite(m_cadreSaisie, QStringLiteral("TexteSaisi"));
  m_infoEvt = Libelle(m_cadreSaisie, QString(), QStringLiteral("InfoEvt"));
  // Each keystroke interprets the line again and previews the result with its colour. Clearing the
  // box from code does not emit textEdited, so the handlers that clear it must clear the preview
  // too.
  connect(m_texteSaisi, &QLineEdit::textEdited, this, [this](const QString& texte) {
    const SuiviAffaire::Apercu a = SuiviAffaire::ApercuSaisie(texte, Principale::Utilisateur());
    m_infoEvt->setText(a.texte);
    m_infoEvt->setStyleSheet(QStringLiteral("color: %1;").arg(a.couleur.name()));
  });
  connect(m_texteSaisi, &QLineEdit::returnPressed, this, [this] {
    // Needs a deal on screen and more than blanks; otherwise the text stays in the box.
    if (m_etat.NumSoc <= 0 || m_texteSaisi->text().trimmed().isEmpty()) return;
    SuiviAffaire::AjouterSaisie(m_texteSaisi->text(), m_etat.NumSoc);
    m_texteSaisi->clear();
    m_infoEvt->clear();
  });
  // The button adds the line and leaves it in the box.
  m_validerSaisie = new QPushButton(m_cadreSaisie);
  m_validerSaisie->setObjectName(QStringLiteral("ValiderSaisie"));
  m_validerSaisie->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  m_validerSaisie->setToolTip(QStringLiteral("Ajouter"));
  connect(m_validerSaisie, &QPushButton::clicked, this, [this] {
    if (m_etat.NumSoc > 0 && !m_texteSaisi->text().trimmed().isEmpty())
      SuiviAffaire::AjouterSaisie(m_texteSaisi->text(), m_etat.NumSoc);
  });
  m_nouveauSuivi = new QPushButton(m_cadreSaisie);
  m_nouveauSuivi->setObjectName(QStringLiteral("NouveauSuivi"));
  m_nouveauSuivi->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  m_nouveauSuivi->setToolTip(QStringLiteral("Nouvelle action"));
  connect(m_nouveauSuivi, &QPushButton::clicked, this, &FormAffaires::NouveauSuivi);
  m_listeSuivi->viewport()->installEventFilter(this);
  // Needed for eventFilter to see plain moves over the tree, which close the hover panel.
  m_listeSuivi->viewport()->setMouseTracking(true);
  m_menuItemEvt = new QMenu(this);
  m_menuItemEvt->setObjectName(QStringLiteral("MenuItemEvt"));
  QAction* modifier = m_menuItemEvt->addAction(QStringLiteral("Modifier"));
  modifier->setObjectName(QStringLiteral("MenuEvtModifier"));
  QAction* supprimer = m_menuItemEvt->addAction(QStringLiteral("Supprimer"));
  supprimer->setObjectName(QStringLiteral("MenuEvtSuppr"));
  m_menuItemEvt->addSeparator();
  m_evtRealise = m_menuItemEvt->addAction(QStringLiteral("Marquer comme réalisé"));
  m_evtRealise->setObjectName(QStringLiteral("MenuEvtRealise"));
  connect(modifier, &QAction::triggered, this, &FormAffaires::ModifierEvenement);
  connect(supprimer, &QAction::triggered, this, &FormAffaires::SupprimerEvenement);
  connect(m_evtRealise, &QAction::triggered, this, &FormAffaires::MarquerRealise);

  // 2: financial documents and files.
  v = m_volets[2];
  m_listeFin = new QListWidget(v);
  m_listeFin->setObjectName(QStringLiteral("ListeFin"));
  auto* documents = Libelle(v, QStringLiteral("Documents associés"));
  documents->setObjectName(QStringLiteral("TitreDocuments"));
  documents->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(68, 102, 153);"));
  Placer(documents, 120, 2550, 3000, 255);
  m_label5 = Libelle(v, QStringLiteral("+  Ajouter un document"), QStringLiteral("Label5"));
  m_label5->setStyleSheet(QStringLiteral("color: rgb(51, 85, 204);"));
  Cliquable(m_label5);
  m_label5->installEventFilter(this);
  m_listeDoc = new QListWidget(v);
  m_listeDoc->setObjectName(QStringLiteral("ListeDoc"));
  connect(m_listeDoc, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* entree) {
    DetailAffaire::LigneDocument ligne;
    // The path comes from the UserRole data that MontrerDetail and AjouterDocument store on each
    // entry, so all three must use the same role.
    ligne.chemin = entree->data(Qt::UserRole).toString();
    ligne.texte = entree->text();
    (void)DetailAffaire::OuvrirDocument(ligne);
  });
  connect(m_listeFin, &QListWidget::itemDoubleClicked, this, [](QListWidgetItem* entree) {
    Fenetres::AuPremierPlan(QString::fromLatin1(NomsVentes::FormFinance::Nom));
    Fenetres::Appeler(QString::fromLatin1(NomsVentes::FormFinance::Nom), NomsVentes::FormFinance::AfficherItem,
                      entree->data(Qt::UserRole).toLongLong());
  });

  // 3: the custom fields.
  v = m_volets[3];
  for (int i = 0; i < ChampsAffaire::kNombre; ++i) {
    m_nomsChamps[i] = Libelle(v, QString(), QStringLiteral("NomDuChamp%1").arg(i));
    m_valeursChamps[i] = new QComboBox(v);
    m_valeursChamps[i]->setObjectName(QStringLiteral("ValeurDuChamp%1").arg(i));
    // An editable combo has two ways to change: a pick from its list, heard through textActivated,
    // and typed text, heard through editingFinished on its line edit. Both write to the same slot
    // of m_etat.champs.
    m_valeursChamps[i]->setEditable(true);
    m_nomsChamps[i]->installEventFilter(this);
    m_nomsChamps[i]->setMouseTracking(true);
    Placer(m_nomsChamps[i], 240, 390 + i * 345, 2800, 285);
    Placer(m_valeursChamps[i], 3120, 360 + i * 345, 4200, 300);
    connect(m_valeursChamps[i], &QComboBox::textActivated, this, [this, i](const QString& texte) {
      m_etat.champs[i].valeur = texte;
      m_etat.AffaireModifiee = true;
    });
    connect(m_valeursChamps[i]->lineEdit(), &QLineEdit::editingFinished, this, [this, i] {
      const QString texte = m_valeursChamps[i]->currentText();
      // editingFinished also fires when the box merely loses the focus, so an unchanged text must
      // not mark the deal as modified.
      if (texte == m_etat.champs[i].valeur) return;
      m_etat.champs[i].valeur = texte;
      if (!texte.isEmpty()) m_etat.AffaireModifiee = true;
    });
  }

  // The field editor covers the value boxes, which start at the same 3120 by 360. It is created
  // after them and stays hidden until OuvrirEditeurChamp.
  m_frame3 = new QFrame(v);
  m_frame3->setObjectName(QStringLiteral("Frame3"));
  m_frame3->setFrameShape(QFrame::StyledPanel);
  m_frame3->setAutoFillBackground(true);
  Placer(m_frame3, 3120, 360, 4200, 3300);
  Placer(Libelle(m_frame3, QStringLiteral("Nom")), 120, 90, 1200, 255);
  m_nomChampModif = Boite(m_frame3, QStringLiteral("NomChampModif"));
  Placer(m_nomChampModif, 120, 360, 3900, 285);
  Placer(Libelle(m_frame3, QStringLiteral("Valeurs possibles")), 120, 720, 3000, 255);
  m_listeValeursModif = new QPlainTextEdit(m_frame3);
  m_listeValeursModif->setObjectName(QStringLiteral("ListeValeursModif"));
  Placer(m_listeValeursModif, 120, 990, 3900, 1650);
  // The position in this list selects the action below and the label completes the object name, so
  // changing the order means changing the tests on b as well. Cancelling only hides the frame and
  // leaves m_etat.champs alone.
  const QStringList boutons = {QStringLiteral("Supprimer"), QStringLiteral("Annuler"), QStringLiteral("Valider")};
  for (int b = 0; b < boutons.size(); ++b) {
    auto* bouton = new QPushButton(boutons[b], m_frame3);
    bouton->setObjectName(QStringLiteral("Champ") + boutons[b]);
    Placer(bouton, 120 + b * 1320, 2790, 1230, 375);
    connect(bouton, &QPushButton::clicked, this, [this, b] {
      if (b == 0) SupprimerChamp();
      if (b == 1) m_frame3->hide();
      if (b == 2) ValiderChamp();
    });
  }
  m_frame3->hide();
}

// ---------------------------------------------------------------- follow-up

void FormAffaires::CliquerSuivi(QTreeWidgetItem* noeud, Qt::MouseButton bouton) {
  // Remembered for either button, before the menu opens, because the menu's commands run later and
  // find their event in NumEvtChoisi.
  m_etat.NumEvtChoisi = SuiviAffaire::NumeroNoeud(Arbres::Cle(*noeud));
  if (bouton == Qt::RightButton) {
    // Only a planned task not done yet (a bold node) can be marked done.
    m_evtRealise->setEnabled(Arbres::EstGras(*noeud));
    m_menuItemEvt->popup(QCursor::pos());
    return;
  }
  if (bouton == Qt::LeftButton) noeud->setExpanded(!noeud->isExpanded());
}

void FormAffaires::ModifierEvenement() {
  const QString action = QString::fromLatin1(NomsAgenda::FormAction::Nom);
  Fenetres::AuPremierPlan(action);
  Fenetres::Appeler(action, NomsAgenda::FormAction::AfficherItem, int(m_etat.NumEvtChoisi), 0);
}

void FormAffaires::SupprimerEvenement() {
  SuiviAffaire::SupprimerEvenement(m_etat.NumEvtChoisi, m_etat.NumSoc);
  // Rerun whatever the answer to the confirmation.
  InitSuiviAffaire();
}

void FormAffaires::MarquerRealise() {
  // The follow-up is asked for again even if the database did not open or nothing was written, so
  // the tree is brought back to what the journal holds.
  if (auto base = OuvrirBase()) (void)SuiviAffaire::MarquerRealise(*base, m_etat.NumEvtChoisi);
  InitSuiviAffaire();
}

void FormAffaires::NouveauSuivi() {
  if (m_etat.NumSoc <= 0) return;
  const QString action = QString::fromLatin1(NomsAgenda::FormAction::Nom);
  QWidget* editeur = Fenetres::AuPremierPlan(action);
  // Leaving here keeps the quick entry in its box; it is cleared only once it has been copied into
  // the editor.
  if (!editeur) return;
  BoitesEcrans::Ecrire(editeur, QString::fromLatin1(NomsAgenda::FormAction::NumSoc), QString::number(m_etat.NumSoc));
  BoitesEcrans::Ecrire(editeur, QString::fromUtf8(NomsAgenda::FormAction::Societe), m_detail.raisonSociale);
  BoitesEcrans::Ecrire(editeur, QString::fromLatin1(NomsAgenda::FormAction::TexteAction), m_texteSaisi->text());
  m_texteSaisi->clear();
  m_infoEvt->clear();
}

// ---------------------------------------------------------------- custom fields

void FormAffaires::OuvrirEditeurChamp(int index) {
  if (!ChampsAffaire::PeutDefinir()) return;
  const ChampsAffaire::Edition e = ChampsAffaire::Ouvrir(m_etat.champs, index);
  // Tells ValiderChamp and SupprimerChamp which field the frame is about. They do nothing while it
  // is negative.
  m_numModif = index;
  m_nomChampModif->setText(e.nom);
  // The values are stored one to a line with CR LF, while the text editor works with LF alone.
  // ValiderChamp makes the opposite change, so a list opened and validated untouched keeps its
  // line ends.
  m_listeValeursModif->setPlainText(QString(e.valeurs).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  m_frame3->show();
  m_frame3->raise();
  m_nomChampModif->setFocus();
}

void FormAffaires::ValiderChamp() {
  if (m_numModif < 0) return;
  const QString valeurs = m_listeValeursModif->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
  // A refusal leaves the frame open with the typed text, so the user can correct it. After a
  // success the fields are redrawn from m_etat.champs.
  if (!ChampsAffaire::Valider(m_etat.champs, m_numModif, m_nomChampModif->text(), valeurs)) return;
  m_frame3->hide();
  MontrerChamps();
}

void FormAffaires::SupprimerChamp() {
  if (m_numModif < 0) return;
  // As with validation, the frame closes only if the removal went through.
  if (!ChampsAffaire::Supprimer(m_etat.champs, m_numModif)) return;
  m_frame3->hide();
  MontrerChamps();
}

// ---------------------------------------------------------------- opening and layout

void FormAffaires::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // The loading is done at the first show and not in the constructor; hiding and showing the
  // screen again does not repeat it.
  if (m_charge) return;
  m_charge = true;
  FormLoad();
}

void FormAffaires::FormLoad() {
  // Must come before InitEtapes, which reads the shared stage text that this call ensures.
  EtapesVente::AssurerTexteParDefaut();
  const QDate aujourdhui = Horloge::Aujourdhui();
  m_etat.DateDeb = EtapesVente::DateDebutListes(aujourdhui);
  m_dateDeb->setText(m_etat.DateDeb);
  m_etat.UtilisateurFiltre = Principale::Utilisateur();
  // -1 means that no stage is hovered; MasquerPanneau puts back the same value.
  m_etat.EtapeSurvolee = -1;
  InitEtapes();
  ChampsAffaire::Charger(m_etat.champs, Habilitation(Droit::Administration));
  MontrerChamps();
  Disposer();
  Ecrans::Decharger(QString::fromLatin1(Ecrans::FormVide::Nom));
  // The lists from the cache when it is recent, else rebuilt and saved.
  if (CacheAffaires::Utilisable(Horloge::Maintenant())) {
    // Hidden while it is filled, so that the tree is not repainted as the nodes arrive.
    m_listeAff->hide();
    CacheAffaires::Charger(*m_listeAff);
    m_listeAff->show();
    // The iterator visits nodes at all depths, so the branches are counted along with the deals.
    // With no heading returned for that count, the present one stays.
    int nombre = 0;
    for (QTreeWidgetItemIterator it(m_listeAff); *it; ++it) ++nombre;
    if (const auto intitule = ListesAffaires::Intitule(nombre)) m_intitule->setText(*intitule);
  } else {
    // Taken up by ReconstruireListes, which writes the cache once and lowers the flag.
    m_ecrireCache = true;
    ChargerListesAffaires();
  }
  // Loading is not an edit: the mark is cleared so that the timer does not save because of it.
  m_etat.AffaireModifiee = false;
  m_listeUtil2->clear();
  m_listeUtil2->addItems(CommandesAffaires::UtilisateursSuivi(Principale::ListeUtilisateurs));
}

void FormAffaires::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void FormAffaires::Disposer() {
  // The computation works in twips, like the design. DispositionAffaires turns the window size and
  // the tab into positions, c holds the fixed ones and d those that depend on the window. This
  // method only applies them.
  const int W = Twips::DepuisPixels(width());
  const int H = Twips::DepuisPixels(height());
  const DispositionAffaires::Conception c;
  const DispositionAffaires::Disposition d = DispositionAffaires::Disposer(W, H, m_onglet, c);
  // The layout has the last word on the tab: the one it returns replaces the one asked for.
  m_onglet = d.ongletCourant;

  PlacerSiPositif(m_cadreListe, 75, c.hautCadreListe, 7590, d.hauteurCadreListe);
  PlacerSiPositif(m_listeAff, 15, c.hautListeAff, 7530, d.hauteurListeAff);
  Placer(m_nouvelleAffaire, 4900, d.hautNouvelleAffaire - 30, 2600, 300);

  // The header. The title stops before InfoPlus, the strip before "Issue".
  Placer(m_infoPlus, d.gaucheInfoPlus, 255, c.largeurInfoPlus, 405);
  // The minimum keeps the width usable in a narrow window: with InfoPlus at 9000 the room is 9000
  // - 7800 - 100 = 1100, and 1500 is used.
  Placer(m_raisonSociale, 7800, 120, std::max(1500, d.gaucheInfoPlus - 7800 - 100), 435);
  Placer(m_ligneTitre, 7815, 615, std::max(100, d.finLigneTitre - 7815), 30);
  Placer(m_image8, d.gaucheImage8, 165, 330, 330);
  Placer(m_frame2, d.gaucheFrame2, 690, kLargeurFrame2, 1515);
  DisposerBande();
  // The backdrop is resized only when both sizes are given; otherwise it keeps its place and size.
  if (d.largeurFond && d.hauteurFond) Placer(m_fond, c.gaucheFond, c.hautFond, *d.largeurFond, *d.hauteurFond);
  Placer(m_referenceAffaire, 10635, 2340, 1575, 285);
  PlacerSiPositif(m_libAffaire, c.gaucheLibAffaire, 2355, d.largeurLibAffaire, 285);

  // The tabs, their marker and the panes.
  for (int i = 0; i < kOnglets; ++i) Placer(m_itemAff[i], 8025, c.hautOnglets[i], 1700, 315);
  Placer(m_encadre, 7935, d.hautEncadre - 15, 1995, d.hauteurEncadre);
  Placer(m_separateur, c.xSeparateur, 2790, 30, std::max(100, d.finSeparateur - 2790));
  for (int i = 0; i < kOnglets; ++i) {
    const DispositionAffaires::Volet& v = d.volets[i];
    PlacerSiPositif(m_volets[i], v.gauche, c.hautVolets, v.largeur, v.hauteur);
    // Panes are switched here and not in ItemAff_Click, so each layout also puts their visibility
    // in line with the tab.
    m_volets[i]->setVisible(v.visible);
  }
  // Pane 1: the follow-up tree and the quick entry.
  PlacerSiPositif(m_listeSuivi, c.gaucheListeSuivi, c.hautListeSuivi, d.largeurListeSuivi, d.hauteurListeSuivi);
  PlacerSiPositif(m_cadreSaisie, c.gaucheListeSuivi, d.hautCadreSaisie, d.largeurCadreSaisie, 900);
  PlacerSiPositif(m_texteSaisi, c.gaucheTexteSaisi, 480, d.largeurTexteSaisi, 285);
  Placer(m_validerSaisie, d.gaucheValiderSaisie, 450, 330, 330);
  Placer(m_nouveauSuivi, d.gaucheNouveauSuivi, 450, 330, 330);
  // The preview takes what remains of the entry line after its title. A width of 2000 gives 2000 -
  // 1380 = 620, and the test keeps the result above zero.
  if (d.largeurTexteSaisi && *d.largeurTexteSaisi > 1500) Placer(m_infoEvt, 1500, 210, *d.largeurTexteSaisi - 1380, 240);
  // Pane 2: the two lists.
  PlacerSiPositif(m_listeFin, 105, 345, d.largeurListeFin, 1950);
  PlacerSiPositif(m_listeDoc, 105, c.hautFrameDoc, d.largeurListeDoc, d.hauteurListeDoc);
  // Follows the right side of the pane but never goes left of 3200, where it would run into the
  // title, which ends at 3120.
  if (d.largeurFrameDoc) Placer(m_label5, std::max(3200, *d.largeurFrameDoc - 2400), 2550, 2500, 255);
  // The contact suggestions just above their box.
  if (m_listeContacts->isVisible()) m_listeContacts->raise();
}

void FormAffaires::DisposerBande() {
  // The strip ends before the outcome frame.
  const int largeur = Twips::DepuisPixels(width()) - 1200 - 150;
  // The previous step goes in and the new one is kept for the next call, so the result may depend
  // on the layout before it. The width already leaves out the 1350 twips reserved on the right, so
  // a window of 15000 offers 13650.
  const EtapesVente::Disposition d = EtapesVente::Disposer(largeur, kGaucheBande, m_etat.NbEtapes(), m_pasBande);
  m_pasBande = d.pas;
  for (int i = 0; i < EtapesVente::kPositions; ++i) {
    m_libPip[i]->setVisible(d.visible[i]);
    m_pip[i]->setVisible(d.visible[i]);
    m_realise[i]->setVisible(d.visible[i]);
    // A hidden position, or one without width, keeps its old geometry, which avoids giving it an
    // empty rectangle.
    if (!d.visible[i] || d.largeur[i] <= 0) continue;
    Placer(m_libPip[i], d.gauche[i], kHautLibPip, d.largeur[i], kHauteurLibPip);
    Placer(m_pip[i], d.gauche[i], kHautPip, d.largeur[i], 285);
    Placer(m_realise[i], d.gaucheCase[i], kHautRealise, std::max(300, d.largeur[i] - 100), 285);
  }
}

void FormAffaires::ItemAff_Click(int index) {
  m_onglet = index;
  // A full layout is needed because the marker and the panes both depend on the tab.
  Disposer();
}

// ---------------------------------------------------------------- strip

void FormAffaires::InitEtapes() {
  // Sets the legends and the number of stages; the colours and the ticks come from MontrerAnalyse.
  EtapesVente::InitEtapes(Principale::Public.Texte(EtapesVente::kCle), m_etat.bande);
  for (int i = 0; i < EtapesVente::kPositions; ++i) {
    const EtapesVente::Position& p = m_etat.bande.positions[i];
    m_libPip[i]->setText(p.legende);
    m_libPip[i]->setToolTip(p.legende);
    m_realise[i]->setText(p.legendeCase);
  }
  // The number of stages decides which positions show and how wide they are, so the strip is laid
  // out after the text is read.
  DisposerBande();
}

void FormAffaires::SurvolerEtape(int index) {
  const QString numItemEvt = QString::number(m_analyse.etapes[index].numItemEvt);
  // The stage already shown is passed along with the new one, so that repeated moves over one
  // label can be turned away before the panel is filled again.
  if (!EtapesVente::OuvrirPanneau(numItemEvt, index, m_etat.EtapeSurvolee)) return;
  const int largeurFenetre = Twips::DepuisPixels(width());
  const int gaucheLibelle = Twips::DepuisPixels(m_libPip[index]->x());
  const int largeurPanneau = Twips::DepuisPixels(m_framePip->width());
  const int gauche = EtapesVente::GauchePanneau(gaucheLibelle, largeurPanneau, largeurFenetre);
  // 1290 + 330 = 1620 puts the panel just below the coloured bars, which end at 1575, so it does
  // not cover the label under the pointer.
  m_framePip->move(Twips::VersPixels(gauche), Twips::VersPixels(kHautPip + 330));
  m_libPipDet->setText(m_libPip[index]->text());
  m_framePip->show();
  m_framePip->raise();
  if (auto base = OuvrirBase()) {
    if (const auto detail = EtapesVente::LireDetail(*base, numItemEvt)) {
      m_dateItem->setText(detail->date.trimmed());
      m_texteItem->setText(detail->texte);
    }
  }
  m_etat.EtapeSurvolee = index;
}

void FormAffaires::MasquerPanneau() {
  m_framePip->hide();
  // Reset together with the hiding; otherwise the stage would still count as shown when the
  // pointer came back to it.
  m_etat.EtapeSurvolee = -1;
}

void FormAffaires::mouseMoveEvent(QMouseEvent* evenement) {
  // Reached for moves over the bare window. Moves over a stage label do not get here, because
  // eventFilter consumes them.
  MasquerPanneau();
  QWidget::mouseMoveEvent(evenement);
}

void FormAffaires::CocherEtape(int index) {
  auto base = OuvrirBase();
  if (!base || m_etat.NumSoc <= 0) {
    // The click has already flipped the box, so without a database or a deal it is put back to
    // what the last analysis said.
    m_realise[index]->setChecked(m_analyse.etapes[index].coche);
    return;
  }
  // The tree is copied into a model because Cocher may move the deal to another branch; the widget
  // is redrawn only if it did.
  ArbreAffaires::Arbre liste = ArbreAffairesVue::Lire(*m_listeAff);
  const AnalyseAffaire::Coche r = AnalyseAffaire::Cocher(*base, m_etat, m_analyse, {index, m_realise[index]->isChecked()},
                                                          liste, Horloge::Maintenant());
  if (!r.ecrit) {
    // Nothing was written, so the user's click is undone by inverting the box again.
    m_realise[index]->setChecked(!m_realise[index]->isChecked());
    return;
  }
  if (r.deplace) ArbreAffairesVue::Afficher(liste, *m_listeAff);
  InitSuiviAffaire();
  // The company screen shows the same follow-up and is told to refresh, but only if it is loaded.
  if (Fenetres::EstChargee(QString::fromLatin1(NomsSocietes::FormProspect::Nom)))
    Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitSuivi);
}

// ---------------------------------------------------------------- the deal shown

void FormAffaires::AfficherAffaire(qlonglong numSoc) {
  auto base = OuvrirBase();
  if (!base) return;
  // Loaded before the deal is applied: both steps are given m_etat, and the field definitions must
  // be in place before the deal's own data.
  ChampsAffaire::Charger(m_etat.champs, Habilitation(Droit::Administration));
  m_detail = DetailAffaire::Lire(*base, numSoc, QStringLiteral("01/01/1970"));
  DetailAffaire::Appliquer(m_detail, numSoc, m_etat);
  // Must precede InitSuiviAffaire, since Analyser takes its company number from this box and not
  // from an argument.
  BoitesEcrans::Ecrire(this, QStringLiteral("NumSoc"), QString::number(m_etat.NumSoc));
  // The hover panel may still describe a stage of the previous deal.
  MasquerPanneau();
  MontrerDetail();
  InitSuiviAffaire();
}

void FormAffaires::MontrerDetail() {
  const DetailAffaire::Detail& d = m_detail;
  m_raisonSociale->setText(d.raisonSociale);
  m_nomContact->setText(d.nomContact);
  m_adresse->setText(d.adresse);
  m_cpVille->setText(d.cpVille);
  m_telephone->setText(d.telephone);
  m_email->setText(d.email);
  m_categorie->setText(d.categorie);
  m_statut->setText(d.statut);
  m_utilisateur->setText(d.utilisateur);
  m_referenceAffaire->setText(d.referenceAffaire);
  m_libAffaire->setText(d.libAffaire);
  // These two come from m_etat and not from m_detail, because that is where the handlers of their
  // boxes keep the edits.
  m_nomContactAss->setText(m_etat.NomContactAss);
  m_raisonSocialeAss->setText(m_etat.RaisonSocialeAss);
  m_suivre->setChecked(d.suivre);
  for (int i = 0; i < 4; ++i) {
    // An exclusive radio button that is on cannot be switched off by setChecked(false). Lifting
    // the exclusivity for a moment allows all four to end up off, which is the case for a deal
    // without an outcome.
    m_resOption[i]->setAutoExclusive(false);
    m_resOption[i]->setChecked(d.issue && *d.issue == i);
    m_resOption[i]->setAutoExclusive(true);
  }
  // -1 stands for a deal that has no outcome.
  const auto couleurs = AffaireStore::Indicateurs(d.issue.value_or(-1));
  for (int i = 0; i < 3; ++i) m_resultat[i]->setStyleSheet(Couleur(couleurs[i]));
  m_listeFin->clear();
  for (const DetailAffaire::LigneFinance& l : d.finances) {
    auto* entree = new QListWidgetItem(l.texte, m_listeFin);
    // The double click on the entry reads this number back to open the document in the finance
    // screen.
    entree->setData(Qt::UserRole, l.num);
  }
  m_listeDoc->clear();
  for (const DetailAffaire::LigneDocument& l : d.documents) {
    auto* entree = new QListWidgetItem(l.texte, m_listeDoc);
    entree->setData(Qt::UserRole, l.chemin);
    entree->setToolTip(l.chemin);
  }
  m_listeContacts->hide();
  MontrerChamps();
}

void FormAffaires::MontrerChamps() {
  for (int i = 0; i < ChampsAffaire::kNombre; ++i) {
    const ChampsAffaire::Emplacement& e = m_etat.champs[i];
    m_nomsChamps[i]->setText(e.nom);
    m_nomsChamps[i]->setVisible(e.nomVisible);
    // Silenced so that no slot of the combo sees the passing states while its list and text are
    // replaced.
    m_valeursChamps[i]->blockSignals(true);
    m_valeursChamps[i]->clear();
    m_valeursChamps[i]->addItems(ChampsAffaire::ValeursProposees(e));
    // Must follow addItems: the first item added to an empty combo becomes the current one, and
    // its text would otherwise stand in place of the deal's value.
    m_valeursChamps[i]->setEditText(e.valeur);
    m_valeursChamps[i]->blockSignals(false);
    m_valeursChamps[i]->setVisible(e.valeurVisible);
  }
}

// Only puts a request to m_analyses and drops the answer; the reading of the journal is in
// Analyser.
void FormAffaires::InitSuiviAffaire() { (void)m_analyses.Demander(); }

void FormAffaires::Analyser() {
  // Taken from the hidden box each time, so the analysis follows whatever company number was last
  // written there.
  m_etat.NumSoc = BoitesEcrans::Lire(this, QStringLiteral("NumSoc")).toLongLong();
  if (m_etat.NumSoc <= 0) return;
  // The stage text is read again for each analysis, so a change to the stages counts from the next
  // one on.
  EtapesVente::AssurerTexteParDefaut();
  EtapesVente::InitEtapes(Principale::Public.Texte(EtapesVente::kCle), m_etat.bande);
  auto base = OuvrirBase();
  if (!base) return;
  const std::optional<QList<AnalyseAffaire::Evenement>> journal = AnalyseAffaire::LireJournal(*base, m_etat.NumSoc);
  // No value means that the journal could not be read, and the previous view stays. An empty
  // journal is a valid answer and goes on to be analysed.
  if (!journal) return;
  AnalyseAffaire::Donnees donnees;
  donnees.bande = m_etat.bande;
  donnees.dateDebut = m_etat.DateDebut;
  donnees.aujourdhui = Horloge::Aujourdhui();
  // Twips: 15 a pixel.
  donnees.largeurArbre = m_listeSuivi->viewport()->width() * 15;
  donnees.evenements = *journal;
  m_analyse = AnalyseAffaire::Analyser(donnees);
  // Must come before MontrerAnalyse, which shows the contact, the company and the fields from
  // m_etat and the rest from m_analyse.
  AnalyseAffaire::Appliquer(m_analyse, m_etat);
  SuiviAffaireVue::Remplir(m_analyse, *m_listeSuivi);
  MontrerAnalyse();
}

void FormAffaires::MontrerAnalyse() {
  for (int i = 0; i < EtapesVente::kPositions; ++i) {
    const AnalyseAffaire::EtatEtape& e = m_analyse.etapes[i];
    m_pip[i]->setText(e.legendePip);
    m_pip[i]->setStyleSheet(Couleur(e.fond) + QStringLiteral(" color: white;"));
    m_libPip[i]->setStyleSheet(QStringLiteral("color: %1;").arg(e.libelle.name()));
    // Set from code, so CocherEtape is not called.
    m_realise[i]->setChecked(e.coche);
    m_realise[i]->setEnabled(e.actif);
  }
  m_infoPlus->setText(m_analyse.infoPlus);
  // Without an outcome in the analysis, the option chosen by MontrerDetail stays as it is.
  if (m_analyse.issue) {
    m_resOption[*m_analyse.issue]->setChecked(true);
  }
  // This loop lights marks and does not dim them again; MontrerDetail is what sets all three
  // afresh when a deal is shown.
  for (int i = 0; i < 3; ++i)
    if (m_analyse.indicateurs[i]) m_resultat[i]->setStyleSheet(Couleur(AffaireStore::kAllume[i]));
  m_nomContactAss->setText(m_etat.NomContactAss);
  m_raisonSocialeAss->setText(m_etat.RaisonSocialeAss);
  MontrerChamps();
}

void FormAffaires::EnregistrerAutomatique() {
  // Tested before the database is opened, since this runs every second.
  if (!AffaireStore::DoitEnregistrer(m_etat)) return;
  auto base = OuvrirBase();
  if (!base) return;
  // Returning here leaves AffaireModifiee as it was, without a fresh analysis; this method clears
  // the mark only after a save.
  if (!AffaireStore::EnregistrerSiModifiee(*base, m_etat)) return;
  InitSuiviAffaire();
  m_etat.AffaireModifiee = false;
}

void FormAffaires::Decharger() {
  // Saves what was edited since the last tick of the timer. The cache call below runs even if the
  // database does not open.
  if (auto base = OuvrirBase()) (void)AffaireStore::EnregistrerSiModifiee(*base, m_etat);
  CacheAffaires::Supprimer();
}

// ---------------------------------------------------------------- lists

void FormAffaires::ChargerListesAffaires() { (void)m_listes.Demander(); }

void FormAffaires::ReconstruireListes() {
  auto base = OuvrirBase();
  // Leaving here does not lower m_ecrireCache, so the next run that gets through still writes the
  // cache.
  if (!base) return;
  // All the criteria are read from the screen and m_etat at this moment, so callers only need to
  // set them before asking for the lists.
  m_etat.DateDeb = m_dateDeb->text();
  ListesAffaires::Criteres c;
  c.filtre = m_filtre;
  c.tri = m_tri;
  c.recherche = m_recherche->text();
  c.dateDeb = m_etat.DateDeb;
  c.utilisateurFiltre = m_etat.UtilisateurFiltre;
  c.login = Principale::Utilisateur();
  c.voitAutrui = Habilitation(Droit::ConsultationAutrui);
  c.aujourdhui = Horloge::Aujourdhui();
  const ListesAffaires::Resultat r = ListesAffaires::Charger(*base, c);
  ArbreAffairesVue::Afficher(r.arbre, *m_listeAff);
  // With no heading returned, the present one stays.
  if (r.intitule) m_intitule->setText(*r.intitule);
  if (!r.message.isEmpty()) AfficherMessage(r.message);
  // Only the opening and the reset write the cache; the menus, the search
  // and the start date do not.
  if (std::exchange(m_ecrireCache, false)) (void)CacheAffaires::Ecrire(*m_listeAff);
}

void FormAffaires::DetecterAffairesSupposees() {
  auto base = OuvrirBase();
  if (!base) return;
  m_listeAff->setCursor(Qt::WaitCursor);
  // The detection works on a copy of the tree shown, so it adds to the present lists without
  // rebuilding them from the database.
  ArbreAffaires::Arbre arbre = ArbreAffairesVue::Lire(*m_listeAff);
  const DetectionAffaires::Resultat r =
      DetectionAffaires::Detecter(*base, arbre, m_dateDeb->text(), m_tri, Horloge::Aujourdhui());
  // Shown before the result is tested: whatever the detection put in the tree stays visible even
  // if it did not finish.
  ArbreAffairesVue::Afficher(arbre, *m_listeAff);
  // Taken off before the message box can open, so the wait pointer does not last while the user
  // reads.
  m_listeAff->unsetCursor();
  if (!r.termine) {
    AfficherMessage(r.message);
    return;
  }
  if (r.intitule) m_intitule->setText(*r.intitule);
  if (QTreeWidgetItem* branche = Arbres::NoeudDeCle(*m_listeAff, ArbreAffaires::kRacineSupposees)) {
    branche->setExpanded(true);
    // Scrolls to the last child, which brings the end of the branch into view; an empty branch has
    // none to scroll to.
    if (branche->childCount() > 0) m_listeAff->scrollToItem(branche->child(branche->childCount() - 1));
  }
  (void)CacheAffaires::Ecrire(*m_listeAff);
}

void FormAffaires::ImageMenuListe_Click(int index) {
  // An index outside the array gives a null button, as an unfilled slot would, and the call ends
  // there.
  QPushButton* image = index >= 0 && index < int(m_imagesMenuListe.size()) ? m_imagesMenuListe[index] : nullptr;
  if (!image) return;
  // The menus open just under the button, 50 twips in from its left edge.
  const QPoint position = image->mapToGlobal(QPoint(Twips::VersPixels(50), image->height()));
  switch (index) {
    case 0:
      ArbreAffairesVue::BasculerDepliage(*m_listeAff);
      break;
    case 2:
      m_menuAffaires->popup(position);
      break;
    case 4:
      m_menuTrier->popup(position);
      break;
    case 5: {
      if (!CommandesAffaires::MenuUtilisateursDisponible()) return;
      // Made anew at each opening, from the users of the database.
      m_menuUtil->clear();
      const QList<CommandesAffaires::EntreeUtilisateur> entrees =
          CommandesAffaires::MenuUtilisateurs(Principale::ListeUtilisateurs, m_etat.UtilisateurFiltre);
      for (int i = 0; i < entrees.size(); ++i) {
        const CommandesAffaires::EntreeUtilisateur& e = entrees.at(i);
        QAction* entree = m_menuUtil->addAction(e.libelle);
        // Hidden entries take a number too, so the names follow the order of entrees and not what
        // is visible.
        entree->setObjectName(QStringLiteral("MenuUtilItem%1").arg(i));
        entree->setCheckable(true);
        entree->setChecked(e.coche);
        entree->setVisible(e.visible);
        // The label is copied because popup returns at once and entrees is gone by the time an
        // entry is chosen.
        connect(entree, &QAction::triggered, this, [this, libelle = e.libelle] {
          m_etat.UtilisateurFiltre = libelle;
          ChargerListesAffaires();
        });
      }
      m_menuUtil->popup(position);
      break;
    }
    default:
      break;
  }
}

void FormAffaires::AppuyerListe(Qt::MouseButton bouton) {
  auto base = OuvrirBase();
  // Runs at the press, before the release leads to CliquerNoeud, so m_etat still describes the
  // deal shown so far.
  if (base) (void)CommandesAffaires::Appuyer(*base, m_etat, bouton);
}

void FormAffaires::CliquerNoeud(QTreeWidgetItem* noeud, Qt::MouseButton bouton) {
  if (!noeud) return;
  auto base = OuvrirBase();
  if (!base) return;
  // A root node has no parent and passes an empty text.
  const QString parent = noeud->parent() ? noeud->parent()->text(0) : QString();
  // CommandesAffaires decides what the click means from the node's key, its parent's text and the
  // button; this method only carries out the answer.
  const CommandesAffaires::ReponseClic r =
      CommandesAffaires::CliquerNoeud(*base, m_etat, Arbres::Cle(*noeud), parent, bouton == Qt::RightButton);
  switch (r.clic) {
    case CommandesAffaires::Clic::Affaire:
      // Comes before the menu opens, because Suivre and Supprimer act on m_etat.NumSoc and must
      // find the deal just clicked.
      AfficherAffaire(r.numSoc);
      m_suivre->setEnabled(r.menuActif);
      m_supprimer->setEnabled(r.menuActif);
      if (r.menuDeal) m_menuDetAff->popup(QCursor::pos());
      break;
    case CommandesAffaires::Clic::Detection:
      DetecterAffairesSupposees();
      break;
    default:
      break;
  }
}

void FormAffaires::SuivreAffaire() {
  auto base = OuvrirBase();
  if (!base || m_etat.NumSoc <= 0) return;
  // The action has already inverted its tick: it now tells the new state.
  const std::optional<bool> suivie = AffaireStore::Suivre(*base, m_etat.NumSoc, !m_suivre->isChecked());
  if (!suivie) {
    // Nothing was changed in the store, so the tick that the action inverted by itself is put
    // back.
    m_suivre->setChecked(!m_suivre->isChecked());
    return;
  }
  m_suivre->setChecked(*suivie);
  ArbreAffaires::Arbre liste = ArbreAffairesVue::Lire(*m_listeAff);
  // A followed deal goes under kRacineSansProposition, any other under kRacineSupposees. The
  // widget is redrawn only if the node really moved.
  if (liste.Deplacer(m_etat.NumSoc, *suivie ? ArbreAffaires::kRacineSansProposition : ArbreAffaires::kRacineSupposees))
    ArbreAffairesVue::Afficher(liste, *m_listeAff);
}

void FormAffaires::SupprimerAffaire() {
  auto base = OuvrirBase();
  if (!base || m_etat.NumSoc <= 0) return;
  // The store asks for the confirmation.
  if (!AffaireStore::SupprimerAffaire(*base, m_etat.NumSoc)) return;
  // Deleting a QTreeWidgetItem also takes it out of its tree, so the list needs no rebuilding.
  if (QTreeWidgetItem* noeud = Arbres::NoeudDeCle(*m_listeAff, ArbreAffaires::CleAffaire(m_etat.NumSoc))) delete noeud;
}

void FormAffaires::Reinitialiser() {
  m_recherche->clear();
  m_etat.UtilisateurFiltre = Principale::Utilisateur();
  m_dateDeb->setText(CommandesAffaires::DateReinitialisation(Horloge::Aujourdhui()));
  // Set before the request, as the rebuild reads it. The state filter and the grouping are left as
  // the user set them.
  m_ecrireCache = true;
  ChargerListesAffaires();
}

void FormAffaires::NouvelleAffaire() {
  // Creates nothing by itself: the name typed becomes the search text and the lists are reloaded
  // to show the matching companies. A blank answer leaves the search as it was.
  const QString nom = DemanderSaisie(QStringLiteral("Nom ou début de nom de la société"));
  if (nom.trimmed().isEmpty()) return;
  m_recherche->setText(nom);
  ChargerListesAffaires();
}

// ---------------------------------------------------------------- commands of the detail

void FormAffaires::OuvrirSociete() {
  const qint64 num = BoitesEcrans::Lire(this, QStringLiteral("NumSoc")).toLongLong();
  if (num <= 0) return;
  Fenetres::AuPremierPlan(QString::fromLatin1(NomsSocietes::FormProspect::Nom));
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::AfficherItem, int(num));
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
}

void FormAffaires::EcrireEmail() {
  // Needs both a deal and an address; the recipient is passed as the contact's name followed by
  // the address in angle brackets.
  if (m_etat.NumSoc <= 0 || m_detail.email.isEmpty()) return;
  const QString nom = QString::fromLatin1(NomsMail::FormEnvoiMail::Nom);
  Fenetres::AuPremierPlan(nom);
  Fenetres::Appeler(nom, NomsMail::FormEnvoiMail::Adresser, QString::number(m_etat.NumSoc), QString(),
                    QString(m_detail.nomContact + u'<' + m_detail.email + u'>'));
}

void FormAffaires::AjouterDocument() {
  if (m_etat.NumSoc <= 0) return;
  const QString fichier = DialoguesFichier::OuvrirFichier(this, QStringLiteral("Ajouter un document"));
  if (fichier.isEmpty()) return;
  const QString message = DetailAffaire::AjouterDocument(m_etat.NumSoc, fichier);
  // An empty message means there is nothing to report. In both cases the list is read again from
  // the store.
  if (!message.isEmpty()) AfficherMessage(message);
  const QDate debut = QDate::fromString(m_etat.DateDebut, QStringLiteral("dd/MM/yyyy"));
  // Only the documents are read again and not the whole deal, so edits not yet saved in the other
  // boxes are kept.
  m_detail.documents = DetailAffaire::Documents(m_etat.NumSoc, debut, true);
  m_listeDoc->clear();
  for (const DetailAffaire::LigneDocument& l : m_detail.documents) {
    auto* entree = new QListWidgetItem(l.texte, m_listeDoc);
    entree->setData(Qt::UserRole, l.chemin);
  }
}

void FormAffaires::ChoisirIssue(int index) {
  auto base = OuvrirBase();
  if (!base) return;
  const AffaireStore::Issue r = AffaireStore::ChoisirIssue(*base, m_etat, index);
  if (r.decocher) {
    // The exclusivity is lifted for the same reason as in MontrerDetail: the button is on, and
    // nothing else would switch it off.
    m_resOption[index]->setAutoExclusive(false);
    m_resOption[index]->setChecked(false);
    m_resOption[index]->setAutoExclusive(true);
    return;
  }
  // Three marks for four options, since the absence of an outcome has none.
  for (int i = 0; i < 3; ++i) m_resultat[i]->setStyleSheet(Couleur(r.indicateurs[i]));
  if (r.ecrit) InitSuiviAffaire();
}

void FormAffaires::SaisirContactAssocie() {
  // Kept at each keystroke, while the deal is marked as modified only when the box loses the focus
  // or a suggestion is picked.
  m_etat.NomContactAss = m_nomContactAss->text();
  auto base = OuvrirBase();
  if (!base) return;
  const AffaireStore::Suggestions s = AffaireStore::SuggererContacts(*base, m_nomContactAss->text());
  m_listeContacts->clear();
  if (!s.visible) {
    m_listeContacts->hide();
    return;
  }
  for (const AffaireStore::Suggestion& e : s.entrees) {
    auto* entree = new QListWidgetItem(e.texte, m_listeContacts);
    entree->setData(Qt::UserRole, e.num);
  }
  const QRect boite = m_nomContactAss->geometry();
  const int hauteur = Twips::VersPixels(s.hauteur);
  // The list is placed upwards, with its bottom on the top edge of the box: for a box at 3600 and
  // a list 900 high, it starts at 2700.
  m_listeContacts->setGeometry(boite.x(), boite.y() - hauteur, boite.width(), hauteur);
  m_listeContacts->show();
  m_listeContacts->raise();
}

void FormAffaires::OuvrirEditeurEtapes() {
  const QString nom = QString::fromLatin1(NomsVentes::FormAffaireItems::Nom);
  if (Fenetres::EstEnregistree(nom)) Fenetres::AuPremierPlan(nom);
}

// ---------------------------------------------------------------- mouse

bool FormAffaires::eventFilter(QObject* objet, QEvent* evenement) {
  // Events are sorted by the two trees first, then pointer moves, loss of focus, and left button
  // releases. Returning true consumes the event; false lets the widget handle it as usual.
  const QEvent::Type type = evenement->type();
  const bool bouton = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
  if (m_listeAff && objet == m_listeAff->viewport()) {
    // Only a mouse button's event is one.
    if (!bouton) return false;
    auto* souris = static_cast<QMouseEvent*>(evenement);
    // The filter runs before the tree handles the press, so AppuyerListe comes ahead of any change
    // of the current node.
    if (type == QEvent::MouseButtonPress) AppuyerListe(souris->button());
    if (type == QEvent::MouseButtonRelease) {
      // The node and the button are taken now because the event no longer exists when the delayed
      // call runs. A release over empty space gives no node and does nothing.
      QTreeWidgetItem* noeud = m_listeAff->itemAt(souris->position().toPoint());
      // The click is handled once the tree has made the node current.
      QTimer::singleShot(0, this, [this, noeud, bouton = souris->button()] {
        if (noeud && noeud->treeWidget() == m_listeAff) CliquerNoeud(noeud, bouton);
      });
    }
    return false;
  }
  if (m_listeSuivi && objet == m_listeSuivi->viewport()) {
    // The tree lies outside the strip, so a move over it means the pointer has left the stage
    // labels.
    if (type == QEvent::MouseMove) MasquerPanneau();
    if (type == QEvent::MouseButtonRelease) {
      auto* souris = static_cast<QMouseEvent*>(evenement);
      QTreeWidgetItem* noeud = m_listeSuivi->itemAt(souris->position().toPoint());
      QTimer::singleShot(0, this, [this, noeud, bouton = souris->button()] {
        if (noeud && noeud->treeWidget() == m_listeSuivi) CliquerSuivi(noeud, bouton);
      });
    }
    return false;
  }
  if (type == QEvent::MouseMove) {
    for (int i = 0; i < EtapesVente::kPositions; ++i)
      if (objet == m_libPip[i]) {
        SurvolerEtape(i);
        // Not passed on to the window, whose pointer effect hides the panel.
        return true;
      }
    if (objet == m_email) return false;
    for (int i = 0; i < ChampsAffaire::kNombre; ++i)
      if (objet == m_nomsChamps[i] && ChampsAffaire::PeutDefinir())
        for (int j = 0; j < ChampsAffaire::kNombre; ++j) {
          // All the names are gone through so that the one under the pointer is underlined and the
          // one left behind is not. Users who may not define fields get no underline.
          QFont f = m_nomsChamps[j]->font();
          f.setUnderline(j == i);
          m_nomsChamps[j]->setFont(f);
        }
    for (QFrame* v : m_volets)
      if (objet == v) MasquerPanneau();
    return false;
  }
  if (type == QEvent::FocusOut && objet == m_nomContactAss) {
    // Completes SaisirContactAssocie, which stores the typed name without marking the deal.
    if (!m_nomContactAss->text().isEmpty()) m_etat.AffaireModifiee = true;
    return false;
  }
  if (type != QEvent::MouseButtonRelease) return false;
  auto* souris = static_cast<QMouseEvent*>(evenement);
  // From here on only left releases count, and each widget is matched with its command.
  if (souris->button() != Qt::LeftButton) return false;
  for (int i = 0; i < kOnglets; ++i)
    if (objet == m_itemAff[i]) {
      ItemAff_Click(i);
      return true;
    }
  for (int i = 0; i < EtapesVente::kPositions; ++i)
    if (objet == m_libPip[i]) {
      OuvrirEditeurEtapes();
      return true;
    }
  for (int i = 0; i < ChampsAffaire::kNombre; ++i)
    if (objet == m_nomsChamps[i]) {
      OuvrirEditeurChamp(i);
      return true;
    }
  if (objet == m_raisonSociale || objet == m_nomContact || objet == m_adresse || objet == m_cpVille) {
    OuvrirSociete();
    return true;
  }
  if (objet == m_email) {
    EcrireEmail();
    return true;
  }
  if (objet == m_label5) {
    AjouterDocument();
    return true;
  }
  if (objet == m_utilisateur) {
    m_listeUtil2->setVisible(!m_listeUtil2->isVisible());
    // The boxes created after the list would otherwise cover it. The release is passed on, so the
    // box still handles it.
    m_listeUtil2->raise();
    return false;
  }
  for (QFrame* v : m_volets)
    if (objet == v) {
      // A click on the bare surface of a pane closes whatever floats above it: the hover panel,
      // the contact suggestions and the list of users.
      MasquerPanneau();
      m_listeContacts->hide();
      m_listeUtil2->hide();
    }
  return false;
}
