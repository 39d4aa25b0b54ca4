/*
 * Shows received mail and the phone journal as a tree of folders, beside a reading pane, a contact
 * panel and a strip with the state of the background run. The tree is filled from a cache file at
 * start-up when that is recent enough, otherwise by ChargerListe, which rebuilds it from the
 * database and queues a request made during a build. A click on a node stores its number and the
 * first letter of its key, and the message actions work from these two. A timer watches the trace
 * file of the background run and reloads the list when there is something new.
 */
#include "mail/FormMessagerie.h"
#include "mail/LignesRepliees.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Ansi.h"
#include "core/Arbres.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/BoiteSaisie.h"
#include "core/Chemins.h"
#include "core/FichierArbre.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/ImagesInstallees.h"
#include "core/ImpressionHtml.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraceProcessus.h"
#include "import/NomsImport.h"
#include "mail/ActionsMessagerie.h"
#include "mail/AffichageMessage.h"
#include "mail/CycleMessagerie.h"
#include "mail/LibelleCliquable.h"
#include "mail/ListeMessagerie.h"
#include "mail/NomsMail.h"
#include "platform/Twips.h"
#include "platform/outlook/PasserelleOutlook.h"
#include "settings/NomsParametres.h"
#include "shell/NomsShell.h"

#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QStringDecoder>
#include <QHelpEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>

namespace M = Messagerie;

namespace {

// Given bare to Arbres for loading and saving, and through CheminCache for the checks on the
// file's date and size.
const QString kCache = QStringLiteral("ListeMails.txt");
const QString kQuestionMenu0 = QStringLiteral(
    " Afin de consulter vos Emails dans Brennix, il vous nécessaire de renseigner votre adresse Email. Souhaitez-vous le "
    "faire maintenant ?");
const QString kQuestionMenu1 = QStringLiteral(
    " Afin de consulter vos Emails il vous nécessaire de renseigner votre adresse Email. Souhaitez-vous le faire "
    "maintenant ?");
const QString kChoisirMessage = QStringLiteral("Veuillez d'abord sélectionner un message");
// What the user is told when a message action meets a journal note.
const QString kNoteSelectionnee = QStringLiteral("Cette action ne s'applique qu'aux messages reçus");

// Layout of the fixed parts, in twips.
constexpr int kGaucheArbre = 120;
constexpr int kLargeurArbre = 4800;
constexpr int kHautArbre = 1300;
constexpr int kGaucheZone = 5100;
constexpr int kHautZone = 700;
constexpr int kLargeurVersion = 1700;

// The value holds red in its lowest byte, then green, then blue: 0x996644 gives red 0x44, green
// 0x66 and blue 0x99, which PeindreBande writes as #446699.
QColor Couleur(qint64 valeur) {
  return QColor(int(valeur & 0xFF), int((valeur >> 8) & 0xFF), int((valeur >> 16) & 0xFF));
}

QString CheminCache() { return Chemins::FichierTemporaire(kCache); }

QWidget* FenetrePrincipale() { return Fenetres::Instance(NomsShell::Principale::Nom); }

void PeindreBande(QFrame* bande, qint64 couleur) {
  bande->setStyleSheet(QStringLiteral("background-color: %1;").arg(Couleur(couleur).name()));
}

// The settings dialog on a page.
QWidget* OuvrirParametres(int page) {
  // The dialog is brought up before the page is asked for, because the call reaches it by its
  // window name. The pointer returned lets DemanderAdresse skip the focus when no dialog came up.
  QWidget* dialogue = Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
  Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, page);
  return dialogue;
}

}  // namespace

FormMessagerie::FormMessagerie(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Messagerie / Echanges téléphoniques"));
  Construire();
  ConstruireMenus();
  // Last, because it fills the tree, reads the search box and clears the pane, which Construire
  // creates.
  Charger();
}

// Creates the widgets and wires their clicks. The parts that follow the window's size, such as the
// tree, the reading frame and the strip, get their geometry in resizeEvent.
void FormMessagerie::Construire() {
  setAutoFillBackground(true);
  setMinimumSize(Twips::VersPixels(5000), Twips::VersPixels(5000));
  auto* titre = new QLabel(QStringLiteral("DOSSIERS"), this);
  titre->setObjectName(QStringLiteral("Label1"));
  titre->setGeometry(Twips::Rectangle(kGaucheArbre, 150, 2000, 300));
  QFont gras = titre->font();
  gras.setBold(true);
  titre->setFont(gras);

  m_recherche = new QLineEdit(this);
  m_recherche->setObjectName(QStringLiteral("Recherche"));
  m_recherche->setGeometry(Twips::Rectangle(kGaucheArbre, 550, 3700, 330));
  connect(m_recherche, &QLineEdit::returnPressed, this, [this] { ChargerListe(0); });
  // Makes one clickable icon of the search row; the three share their height and size and differ
  // by the left edge. The window owns each label, so the pointer returned can be dropped.
  const auto image = [this](const QString& nom, const QString& fichier, const QString& bulle, int gauche,
                            std::function<void()> clic) {
    auto* libelle = new LibelleCliquable(QString(), std::move(clic), this);
    libelle->setObjectName(nom);
    libelle->setPixmap(Controles::Image(fichier));
    libelle->setToolTip(bulle);
    libelle->setGeometry(Twips::Rectangle(gauche, 550, 330, 330));
    libelle->setScaledContents(true);
    return libelle;
  };
  image(QStringLiteral("Loupe"), QStringLiteral("Loupe.png"), QString(), 3900, [this] { ChargerListe(0); });
  image(QStringLiteral("Reinitialiser"), QStringLiteral("PanneauActualiser.png"),
        QStringLiteral("Réinitialiser et actualiser la liste"), 4250, [this] { Reinitialiser_Click(); });
  image(QStringLiteral("ImageMenuListe"), QStringLiteral("ListeDossier.png"), QStringLiteral("Etendre / Réduire"), 4600,
        [this] { ImageMenuListe_Click(); });

  m_arbre = new QTreeWidget(this);
  m_arbre->setObjectName(QString::fromLatin1(NomsMail::FormMessagerie::TreeView1));
  m_arbre->setHeaderHidden(true);
  m_arbre->setRootIsDecorated(true);
  m_arbre->setIndentation(14);
  // A line longer than the tree's width goes on over the next lines.
  LignesRepliees::Appliquer(m_arbre);
  QList<QIcon> images;
  // Image numbers start at 1. A number without a picture still gets an empty icon, so that the
  // images after it keep their places in the list.
  for (int i = 1; i <= M::kNombreImages; ++i) {
    QString fichier;
    if (i == M::kImageDossier) fichier = QStringLiteral("ListeDossier.png");
    if (i == M::kImageMail) fichier = QStringLiteral("ListeEnveloppe.png");
    if (i == M::kImageLu) fichier = QStringLiteral("ListeCourrier.png");
    if (i == M::kImageAppel) fichier = QStringLiteral("ListeTelephone.png");
    images << (fichier.isEmpty() ? QIcon() : QIcon(Controles::Image(fichier)));
  }
  Arbres::DefinirImages(*m_arbre, images);
  connect(m_arbre, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud) { TreeView1_NodeClick(noeud); });
  // Mouse and tooltip events of a scroll area arrive at its viewport, so the filter has to sit
  // there and not on the tree.
  m_arbre->viewport()->installEventFilter(this);

  // The index gives the picture, the place and the action in MenuM_Click: button 3 starts at 5100
  // + 3 * 750 = 7350 twips. Renumbering one means changing all of these, and the hints below.
  for (int i = 0; i <= 6; ++i) {
    auto* bouton = new LibelleCliquable(QString(), [this, i] { MenuM_Click(i); }, this);
    bouton->setObjectName(QStringLiteral("MenuM_%1").arg(i));
    bouton->setPixmap(Controles::Image(QStringLiteral("MenuM%1.bmp").arg(i)));
    bouton->setGeometry(Twips::Rectangle(kGaucheZone + i * 750, 100, 700, 500));
    bouton->setScaledContents(true);
    // Without this attribute Qt sends the label no HoverEnter, and the highlighted picture would
    // not appear.
    bouton->setAttribute(Qt::WA_Hover);
    bouton->installEventFilter(this);
    m_menuM << bouton;
  }
  // One hint for each button, in index order: the loop below reads seven entries.
  const QStringList bulles = {QStringLiteral("Relever le courrier"), QStringLiteral("Analyser le courrier d'Outlook"),
                              QStringLiteral("Répondre"),            QStringLiteral("Transférer"),
                              QStringLiteral("Supprimer"),           QStringLiteral("Imprimer"),
                              QStringLiteral("Paramètres")};
  for (int i = 0; i <= 6; ++i) m_menuM[i]->setToolTip(bulles[i]);

  m_cadreLecture = new QFrame(this);
  m_cadreLecture->setObjectName(QStringLiteral("Frame1"));
  m_cadreLecture->setFrameShape(QFrame::StyledPanel);
  m_lecture = new QTextBrowser(m_cadreLecture);
  m_lecture->setObjectName(QStringLiteral("WebBrowser1"));
  // The browser follows no link by itself. Each click goes through anchorClicked to OuvrirLien,
  // which decides what is opened.
  m_lecture->setOpenLinks(false);
  m_lecture->setOpenExternalLinks(false);
  connect(m_lecture, &QTextBrowser::anchorClicked, this, [this](const QUrl& adresse) { OuvrirLien(adresse); });
  m_versionHTML = new LibelleCliquable(QStringLiteral("Version originale"), [this] { VersionHTML_Click(); }, this);
  m_versionHTML->setObjectName(QStringLiteral("VersionHTML"));
  m_versionHTML->setStyleSheet(QStringLiteral("color: #446699; text-decoration: underline;"));

  m_panneau = new QFrame(this);
  m_panneau->setObjectName(QStringLiteral("Frame2"));
  auto* titreContact = new QLabel(QStringLiteral("DETAIL CONTACT"), m_panneau);
  titreContact->setObjectName(QStringLiteral("Label4"));
  titreContact->setFont(gras);
  titreContact->setGeometry(Twips::Rectangle(100, 0, 3000, 300));
  m_detailContact = new LibelleCliquable(QString(), [this] { DetailContact_Click(); }, m_panneau);
  m_detailContact->setObjectName(QStringLiteral("DetailContact"));
  // A label guesses its format by default; plain text keeps characters taken from a message from
  // being read as markup.
  m_detailContact->setTextFormat(Qt::PlainText);
  m_detailContact->setWordWrap(true);
  m_detailContact->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_detailContact->setGeometry(Twips::Rectangle(100, 350, 3100, 1900));
  m_consulterSoc = new LibelleCliquable(QStringLiteral("Consulter la société"), [this] { ConsulterSoc_Click(); }, m_panneau);
  m_consulterSoc->setObjectName(QStringLiteral("ConsulterSoc"));
  m_consulterSoc->setTextFormat(Qt::PlainText);
  m_consulterSoc->setStyleSheet(QStringLiteral("color: #446699; text-decoration: underline;"));
  m_consulterSoc->setGeometry(Twips::Rectangle(100, 2300, 3100, 300));
  auto* titreTop = new QLabel(QStringLiteral("TOP ECHANGES"), m_panneau);
  titreTop->setObjectName(QStringLiteral("Label2"));
  titreTop->setFont(gras);
  titreTop->setGeometry(Twips::Rectangle(100, 2900, 2500, 300));
  auto* rafraichir = new LibelleCliquable(QString(), [this] { RefreshTop_Click(); }, m_panneau);
  rafraichir->setObjectName(QStringLiteral("RefreshTop"));
  rafraichir->setPixmap(Controles::Image(QStringLiteral("PanneauActualiser.png")));
  rafraichir->setScaledContents(true);
  rafraichir->setGeometry(Twips::Rectangle(2800, 2900, 300, 300));
  m_top = new QListWidget(m_panneau);
  m_top->setObjectName(QStringLiteral("TopEchanges"));
  m_top->setGeometry(Twips::Rectangle(100, 3250, 3100, 3000));
  LignesRepliees::Appliquer(m_top);
  connect(m_top, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { TopEchanges_Click(m_top->row(item)); });

  m_bande = new QFrame(this);
  m_bande->setObjectName(QStringLiteral("Shape2"));
  m_bande->setAutoFillBackground(true);
  PeindreBande(m_bande, M::kCouleurRepos);
  m_etat = new QLabel(this);
  m_etat->setObjectName(QStringLiteral("Etat"));
  m_etat->setTextFormat(Qt::PlainText);

  m_timer = new QTimer(this);
  m_timer->setObjectName(QStringLiteral("Timer1"));
  // In milliseconds. The timer is not tied to the window being visible, so the list also follows
  // the background run while hidden.
  m_timer->setInterval(2000);
  connect(m_timer, &QTimer::timeout, this, &FormMessagerie::Timer1_Timer);
  m_timer->start();
}

void FormMessagerie::ConstruireMenus() {
  m_menuMessage = new QMenu(this);
  m_menuMessage->setObjectName(QStringLiteral("MenuMessage"));
  // Adds an action and names it. The name counts: the print button looks up MenuImprimer by it.
  const auto entree = [](QMenu* menu, const char* nom, const QString& texte, auto action) {
    QAction* a = menu->addAction(texte, action);
    a->setObjectName(QString::fromLatin1(nom));
    return a;
  };
  entree(m_menuMessage, "MenuRepondre", QStringLiteral("Répondre"), [this] { MenuRepondre_Click(); });
  entree(m_menuMessage, "MenuTransferer", QStringLiteral("Transférer"), [this] { MenuTransferer_Click(); });
  entree(m_menuMessage, "MenuDetailHTML", QStringLiteral("Version originale"), [this] { VersionHTML_Click(); });
  m_menuMessage->addSeparator();
  // Reached from the pop-up menu, print and delete skip the message check.
  entree(m_menuMessage, "MenuImprimer", QStringLiteral("Imprimer"),
         [this] { ImpressionHtml::AfficherApercuTexte(m_lecture->toHtml(), this); });
  entree(m_menuMessage, "MenuSupprimer", QStringLiteral("Supprimer"), [this] { Supprimer(); });
  entree(m_menuMessage, "MenuRestaurer", QStringLiteral("Restaurer"), [this] { MenuRestaurer_Click(); });
  m_menuMessage->addSeparator();
  entree(m_menuMessage, "MenuFIcheSoc", QStringLiteral("Fiche Société"), [this] { ConsulterSoc_Click(); });
  entree(m_menuMessage, "MenuAssocier", QStringLiteral("Associer à une société"), [this] { MenuAssocier_Click(); });

  m_menuParametres = new QMenu(this);
  m_menuParametres->setObjectName(QStringLiteral("MenuParametres"));
  entree(m_menuParametres, "MenuParamMail", QStringLiteral("Paramètres de messagerie"), [] { OuvrirParametres(9); });
  entree(m_menuParametres, "MenuParamTel", QStringLiteral("Paramètres de téléphonie"), [] { OuvrirParametres(5); });
  m_menuParametres->addSeparator();
  entree(m_menuParametres, "MemnuParamAnalyseMails", QStringLiteral("Analyse des Emails"), [] { OuvrirParametres(10); });
}

// Set-up: sized and centred on the main window in the interactive
// instance; the list from the cache when the background run has not
// written since it was saved, else from the database.
void FormMessagerie::Charger() {
  if (!Principale::EstInstanceAuto()) {
    // Twips. With a main window, the size is 4000 less in width and 2000 less in height, capped at
    // 20000 by 13000 and never under 5000: a main window of 22000 by 14000 gives 18000 by 12000.
    int largeur = 15000, hauteur = 10000;
    const QWidget* principale = FenetrePrincipale();
    if (principale) {
      largeur = qMin(Twips::DepuisPixels(principale->width()) - 4000, 20000);
      hauteur = qMin(Twips::DepuisPixels(principale->height()) - 2000, 13000);
    }
    resize(Twips::VersPixels(qMax(largeur, 5000)), Twips::VersPixels(qMax(hauteur, 5000)));
    if (principale) {
      const QRect cadre = principale->geometry();
      move(cadre.left() + cadre.width() / 2 - width() / 2, cadre.top() + cadre.height() / 2 - height() / 2);
    }
    Vider();
  }
  const QFileInfo cache(CheminCache());
  if (!cache.exists()) {
    ChargerListe(0);
    return;
  }
  ChargerDepuisCache();
  // A cache cut by the tree file's size cap would lose its last folders.
  if (cache.size() > Fichiers::kTailleMaxContenu) {
    ChargerListe(0);
    return;
  }
  const QFileInfo trace(TraceProcessus::Fichier());
  if (!trace.exists()) return;
  // Noted before the comparison, so that the timer does not take this same trace for a new one.
  m_traceSuivie = trace.lastModified();
  // Equal times count as up to date. The cache is saved before the unread messages are counted, so
  // a tree loaded from it needs the count done here.
  if (cache.lastModified() < trace.lastModified()) ChargerListe(0);
  else M::CompterNonLus(*m_arbre);
}

void FormMessagerie::ChargerDepuisCache() {
  Arbres::ChargerArbre(*m_arbre, kCache);
  Arbres::DeplierCles(*m_arbre, {M::kRacineMessagerie, M::kRacineTelephonie});
}

// A call that comes in while a build is running only leaves its number, and the outer call serves
// it afterwards. Just the latest is kept: requests for 12 and then 0 lead to one more build, for
// 0. Without this, an inner build would clear the tree while the outer one still holds pointers to
// its nodes.
void FormMessagerie::ChargerListe(int numSoc) {
  if (m_enConstruction) {
    m_demandeEnAttente = numSoc;
    return;
  }
  m_enConstruction = true;
  Remplir(numSoc);
  while (m_demandeEnAttente) {
    const int suivante = *m_demandeEnAttente;
    // Emptied before the build, so that a request made during it is seen by the next turn of the
    // loop instead of being erased.
    m_demandeEnAttente.reset();
    Remplir(suivante);
  }
  m_enConstruction = false;
}

// Clears the tree and builds it again from the search text, user and mailboxes of the moment. Call
// it through ChargerListe only, which keeps two builds from overlapping. A numSoc of 1 or more
// also unfolds the whole result; 0 is the general list.
void FormMessagerie::Remplir(int numSoc) {
  // Painting is held off during the build, so each way out below must turn it on again or the tree
  // stays frozen.
  m_arbre->setUpdatesEnabled(false);
  m_arbre->clear();
  M::Criteres criteres;
  criteres.numSoc = numSoc;
  criteres.recherche = m_recherche->text();
  criteres.afficherTout = m_afficherTout;
  criteres.utilisateur = Principale::Utilisateur();
  criteres.boites = M::BoitesUtilisateur();
  criteres.maintenant = Horloge::Maintenant();
  M::Liste liste;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    liste = M::Construire(*base, criteres);
  } else {
    // Without a database the folders are still shown, with nothing read into them.
    liste.noeuds = M::Dossiers();
  }
  // Finds a parent by its key without walking the tree. A parent must come before its children in
  // the list: a line whose parent is not there yet is skipped, and so are the lines that hang from
  // it.
  QHash<QString, QTreeWidgetItem*> parCle;
  parCle.reserve(liste.noeuds.size());
  QList<QTreeWidgetItem*> racines;
  for (const M::Noeud& n : liste.noeuds) {
    QTreeWidgetItem* parent = n.parent.isEmpty() ? nullptr : parCle.value(n.parent);
    if (!n.parent.isEmpty() && !parent) continue;
    auto* noeud = new QTreeWidgetItem(QStringList{n.texte});
    Arbres::DefinirCle(*noeud, n.cle);
    // 0 means no image, but for the colour it is black, so there a negative value stands for none.
    if (n.image != 0) Arbres::DefinirImage(*m_arbre, *noeud, n.image);
    if (n.couleur >= 0) Arbres::DefinirCouleurTexte(*noeud, n.couleur);
    if (n.gras) Arbres::DefinirGras(*noeud, true);
    if (parent) parent->addChild(noeud);
    else racines << noeud;
    parCle.insert(n.cle, noeud);
  }
  // The roots go in together with their branches already attached, which spares the view an update
  // for each node. Unfolding comes after, since an item outside a tree cannot be expanded.
  m_arbre->addTopLevelItems(racines);
  Arbres::DeplierCles(*m_arbre, {M::kRacineMessagerie, M::kRacineTelephonie});
  // An interrupted build shows what it got and stops here. It must not reach the cache, or the
  // next start would load the partial list.
  if (liste.interrompue) {
    m_arbre->setUpdatesEnabled(true);
    return;
  }
  if (numSoc >= 1) m_arbre->expandAll();
  m_arbre->setUpdatesEnabled(true);
  if (numSoc != 0) {
    if (m_arbre->topLevelItemCount() > 0) m_arbre->scrollToItem(m_arbre->topLevelItem(0));
  } else {
    // A selection of 42 is looked up as key s42 and scrolled to, without being selected again. An
    // unset number, or the -1 left by a deletion, is skipped.
    if (m_numSelection.isValid() && m_numSelection.toLongLong() > 0) {
      if (QTreeWidgetItem* noeud = parCle.value(u's' + QString::number(m_numSelection.toLongLong())))
        m_arbre->scrollToItem(noeud);
    }
    // Only the general list with an empty search box is saved, so that the next start does not
    // open on a search result or on one company.
    if (m_recherche->text().isEmpty()) {
      Arbres::SauverArbre(*m_arbre, kCache);
      const QFileInfo trace(TraceProcessus::Fichier());
      // The build just saved covers this trace, so the next tick need not reload for it.
      if (trace.exists()) m_traceSuivie = trace.lastModified();
    }
    Arbres::DeplierCles(*m_arbre, {M::kMessagesRecus});
  }
  M::CompterNonLus(*m_arbre);
}

void FormMessagerie::Vider() {
  m_lecture->clear();
}

// Writes the page to a temporary file as well as to the pane. Each page replaces the one before it
// in that file.
void FormMessagerie::Afficher(const QString& page) {
  Fichiers::RemplacerTexte(Chemins::FichierTemporaire(QStringLiteral("TempEmail.html")), page);
  m_lecture->setHtml(page);
}

void FormMessagerie::TreeView1_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  Vider();
  // The key carries the kind and the number: s42 is message 42, s42det and s42ver are its subject
  // and filing lines, and a first letter e marks a journal note. The letter is kept too, because a
  // message and a note can have the same number.
  const QString cle = Arbres::Cle(*noeud);
  m_numSelection = M::NumeroDeCle(cle);
  m_lettreSelection = cle.isEmpty() ? QChar() : cle.at(0);
  // A subject or filing line highlights its message line.
  const int recul = cle.contains(QStringLiteral("det")) ? 1 : cle.contains(QStringLiteral("ver")) ? 2 : 0;
  // The lines of a message are siblings in the order message, det, ver. With the message at index
  // 6, its ver line is at 8, and 8 - 2 leads back to 6. Setting the current item emits no
  // itemClicked, so this method is not entered again.
  if (recul > 0 && noeud->parent()) {
    const int index = noeud->parent()->indexOfChild(noeud) - recul;
    if (index >= 0) m_arbre->setCurrentItem(noeud->parent()->child(index));
  }
  const qint64 num = m_numSelection.toLongLong();
  if (m_lettreSelection == u's') {
    if (num > 0) AfficherCourrier();
    // Bold stands for unread. The first click on such a line records the message as read for this
    // user, removes the bold and sets the read picture, except under kAppelsRecus, where the
    // picture stays.
    if (Arbres::EstGras(*noeud) && num > 0) {
      if (const std::shared_ptr<Base> base = OuvrirBase()) (void)M::MarquerLu(*base, num, Principale::Utilisateur());
      Arbres::DefinirGras(*noeud, false);
      if (!noeud->parent() || Arbres::Cle(*noeud->parent()) != M::kAppelsRecus)
        Arbres::DefinirImage(*m_arbre, *noeud, M::kImageLu);
    }
  } else if (num > 0) {
    AfficherEvenement();
  }
  // This line asks for the whole list, and the flag stays set for the rebuilds that follow. It has
  // to be the last step: ChargerListe clears the tree, and the node clicked goes with it.
  if (cle == M::kSuite) {
    m_afficherTout = true;
    ChargerListe(0);
  }
}

void FormMessagerie::AfficherCourrier() {
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<M::MessageLu> message = base ? M::LireMessage(*base, m_numSelection.toLongLong()) : std::nullopt;
  if (!message) {
    Vider();
    return;
  }
  // A message of another mailbox gets an explanatory page only. Returning here leaves the contact
  // panel and the company shown as they were, and its content is not written to the temporary
  // page.
  if (M::EstAutreBoite(*message, M::BoitesUtilisateur())) {
    m_lecture->setHtml(M::PageAutreBoite(message->nomDestinataire));
    return;
  }
  m_numSocAffichee = message->numSoc;
  m_contenuAffiche = message->contenu;
  const std::optional<M::SocieteLue> societe = M::LireSociete(*base, message->numSoc);
  m_detailContact->setText(M::DetailContact(*message, societe).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // A long company name ends in "…" on the link, whole in its hover text.
  const QString consulter = M::LibelleConsulter(societe);
  const QString court = m_consulterSoc->fontMetrics().elidedText(consulter, Qt::ElideRight, m_consulterSoc->contentsRect().width());
  m_consulterSoc->setText(court);
  m_consulterSoc->setToolTip(court == consulter ? QString() : consulter);
  // These are the two folders OuvrirLien accepts. If the page linked to files in a third one,
  // clicking them would do nothing.
  Afficher(M::PageMessage(*message, {Chemins::DossierEmails(), Chemins::DossierTemporairePrive()}));
}

void FormMessagerie::AfficherEvenement() {
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<M::NoteLue> note = base ? M::LireNote(*base, m_numSelection.toLongLong()) : std::nullopt;
  if (!note) {
    Vider();
    return;
  }
  // From here on the company link leads to the company of the note.
  m_numSocAffichee = note->numSoc;
  Afficher(M::PageNote(*note));
}

// The message actions act on received messages only: after a journal note
// the number selected belongs to Evenements.
bool FormMessagerie::RefuserSurNote() {
  // The number cannot tell the two apart, so the letter decides. True means that the user has been
  // told and the caller must stop. Before any click the letter is null and passes, which leaves
  // the case to the callers' tests on the number.
  if (m_lettreSelection != u'e') return false;
  AfficherMessage(kNoteSelectionnee, 0);
  return true;
}

// Tests only that something was clicked. The -1 set by a deletion passes, which is why Supprimer
// tests the sign again and PreparerReponse reads no message for it.
bool FormMessagerie::ControlerSelection() {
  if (!m_numSelection.isValid()) {
    AfficherMessage(kChoisirMessage, 0);
    return false;
  }
  return true;
}

void FormMessagerie::DemanderAdresse(const QString& question) {
  if (AfficherMessage(question, 1) != Reponse::Ok) return;
  if (OuvrirParametres(1))
    Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::DonnerFocus,
                      QString::fromLatin1(NomsParametres::FormParametres::MonEmail));
}

void FormMessagerie::MenuM_Click(int index) {
  // Either address is enough, the user's own or the company's; the question comes only when both
  // are empty.
  const bool sansAdresse =
      Principale::Texte(QStringLiteral("MonEmail")).isEmpty() && Principale::Texte(QStringLiteral("EmailSociete")).isEmpty();
  switch (index) {
    case 0:
      // With Outlook as the only source ticked no address is needed, so this is tested before the
      // address. Otherwise the retrieval window is loaded first, since the two calls that follow
      // reach it by name, LireMails before MAJbaseCourrier.
      if (Principale::Coche(QStringLiteral("InterroMSO")) == 1 && Principale::Coche(QStringLiteral("InterroPOP3")) != 1) {
        ImporterMailsOutlook(3, QStringLiteral("defaut"));
      } else {
        if (sansAdresse) {
          DemanderAdresse(kQuestionMenu0);
          return;
        }
        Fenetres::Charger(NomsMail::FormRecupMails::Nom);
        Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::LireMails);
        Fenetres::Appeler(NomsMail::FormRecupMails::Nom, NomsMail::FormRecupMails::MAJbaseCourrier);
      }
      ChargerListe(0);
      return;
    case 1: {
      if (sansAdresse) {
        DemanderAdresse(kQuestionMenu1);
        return;
      }
      QStringList comptes;
      // A true result is the refusal here, not the success: it shows the message and ends the
      // action.
      if (Outlook::PasserelleOutlookCourante().Ouvrir(comptes)) {
        AfficherMessage(QStringLiteral("Vous ne pouvez pas accéder à cette fonctionnalité"), 0);
        return;
      }
      if (Fenetres::AuPremierPlan(NomsImport::FormAssistImportSoc::Nom))
        Fenetres::Appeler(NomsImport::FormAssistImportSoc::Nom, NomsImport::FormAssistImportSoc::SourceMailsOutlook);
      return;
    }
    case 2:
      if (!ControlerSelection()) return;
      PreparerReponse(false);
      return;
    case 3:
      if (!ControlerSelection()) return;
      PreparerReponse(true);
      return;
    case 4:
      if (!ControlerSelection()) return;
      Supprimer();
      return;
    case 5:
      if (!ControlerSelection()) return;
      // Triggers the menu's own action, so that the button and the pop-up menu print in the same
      // way.
      m_menuMessage->findChild<QAction*>(QStringLiteral("MenuImprimer"))->trigger();
      return;
    case 6:
      // 615 twips is just under the buttons, which end at 100 + 500 = 600. The left edge is read
      // from the button because resizeEvent moves it.
      m_menuParametres->popup(mapToGlobal(QPoint(m_menuM[6]->x(), Twips::VersPixels(615))));
      return;
    default:
      return;
  }
}

// Gives the button left behind its normal picture and the new one its highlighted picture. A
// negative m_menuSurvole means none yet. Only entering is handled, so the last button stays
// highlighted until another is entered. A picture that cannot be loaded leaves the present one in
// place.
void FormMessagerie::MenuM_MouseMove(int index) {
  if (index == m_menuSurvole || index < 0 || index >= m_menuM.size()) return;
  if (m_menuSurvole >= 0) {
    const QPixmap normale = Controles::Image(QStringLiteral("MenuM%1.bmp").arg(m_menuSurvole));
    if (!normale.isNull()) m_menuM[m_menuSurvole]->setPixmap(normale);
  }
  const QPixmap survol = Controles::Image(QStringLiteral("MenuM%1H.bmp").arg(index));
  if (!survol.isNull()) m_menuM[index]->setPixmap(survol);
  m_menuSurvole = index;
}

// Opens the composer and fills its fields by their names from the selected message, read again
// from the database. A reply takes the sender as recipient and puts the cursor in the text; a
// forward leaves the recipient empty and puts the cursor there.
void FormMessagerie::PreparerReponse(bool transfert) {
  if (RefuserSurNote()) return;
  QWidget* composeur = Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
  const std::shared_ptr<Base> base = OuvrirBase();
  const std::optional<M::MessageLu> message =
      base && m_numSelection.toLongLong() > 0 ? M::LireMessage(*base, m_numSelection.toLongLong()) : std::nullopt;
  if (!message || !composeur) return;
  // Only a reply is shifted, to 1000 twips right of this window's left edge, at its own height.
  if (!transfert) composeur->move(x() + Twips::VersPixels(1000), composeur->y());
  namespace E = NomsMail::FormEnvoiMail;
  BoitesEcrans::Ecrire(composeur, QString::fromLatin1(E::Emetteur),
                       Principale::Utilisateur() + u'<' + Principale::Texte(QStringLiteral("MonEmail")) + u'>');
  BoitesEcrans::Ecrire(composeur, QString::fromLatin1(E::Destinataire), transfert ? QString() : message->emailExpediteur);
  BoitesEcrans::Ecrire(composeur, QString::fromLatin1(E::Sujet), M::SujetReponse(message->sujet, transfert));
  QWidget* editeur = composeur->findChild<QWidget*>(QString::fromLatin1(E::HTMLED));
  PagesModeles::MontrerDansVueMessage(editeur, M::PageReponse(*message));
  BoitesEcrans::Ecrire(composeur, QString::fromLatin1(E::NumSoc), QString::number(message->numSoc));
  Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
  QWidget* focus = transfert ? composeur->findChild<QWidget*>(QString::fromLatin1(E::Destinataire)) : editeur;
  if (focus) focus->setFocus();
}

void FormMessagerie::Supprimer() {
  if (RefuserSurNote()) return;
  const qint64 num = m_numSelection.toLongLong();
  if (num <= 0) return;
  if (const std::shared_ptr<Base> base = OuvrirBase()) {
    // The database comes first: if it refuses, the lines stay in the tree.
    if (!M::Supprimer(*base, num)) return;
  }
  const QString cle = u's' + QString::number(num);
  // Collected during the walk and deleted after it, so that the iterator never stands on a freed
  // item. For message 42 these are s42, s42det and s42ver. They have to be siblings: deleting a
  // parent would free its children, and qDeleteAll would free them a second time.
  QList<QTreeWidgetItem*> aRetirer;
  for (QTreeWidgetItemIterator it(m_arbre); *it; ++it) {
    const QString k = Arbres::Cle(**it);
    if (k == cle || k == cle + QStringLiteral("det") || k == cle + QStringLiteral("ver")) aRetirer << *it;
  }
  qDeleteAll(aRetirer);
  // Removing items can make Qt move the current one to a neighbour without a click. Clearing it,
  // and setting the number to -1, keeps the next action from working on a line nobody chose or on
  // the deleted message.
  m_arbre->clearSelection();
  m_arbre->setCurrentItem(nullptr);
  m_numSelection = -1;
  Vider();
}

void FormMessagerie::MenuRepondre_Click() { PreparerReponse(false); }

void FormMessagerie::MenuTransferer_Click() { PreparerReponse(true); }

void FormMessagerie::MenuRestaurer_Click() {
  if (RefuserSurNote()) return;
  const qint64 num = m_numSelection.toLongLong();
  if (num <= 0) return;
  if (const std::shared_ptr<Base> base = OuvrirBase()) M::Restaurer(*base, num);
  // The place of a restored message comes from the database, so the list is rebuilt, and its node
  // is looked up afterwards because the earlier nodes are gone.
  ChargerListe(0);
  if (QTreeWidgetItem* noeud = Arbres::NoeudDeCle(*m_arbre, u's' + QString::number(num))) m_arbre->scrollToItem(noeud);
}

void FormMessagerie::MenuAssocier_Click() {
  if (RefuserSurNote()) return;
  const qint64 num = m_numSelection.toLongLong();
  if (num <= 0) return;
  const QString nom = DemanderSaisie(QStringLiteral("Nom dela société"));
  // An empty answer, as well as a cancelled box that gives one, changes nothing.
  if (nom.isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // The note is the selected message's content, whatever the pane shows.
  const std::optional<M::MessageLu> message = M::LireMessage(*base, num);
  if (!message) return;
  // Only a name that fits several companies is reported; the other outcomes are silent.
  if (M::Associer(*base, num, nom, message->contenu).issue == M::Association::Issue::Plusieurs)
    AfficherMessage(QStringLiteral("Plusieurs sociétés correspondent à ") + nom, 0);
}

void FormMessagerie::VersionHTML_Click() {
  if (RefuserSurNote()) return;
  const QString chemin = Chemins::FichierEmail(m_numSelection.toLongLong());
  QFile fichier(chemin);
  // The number is tested first, so the file is not opened when no message is selected.
  if (m_numSelection.toLongLong() <= 0 || !fichier.open(QIODevice::ReadOnly)) {
    AfficherMessage(QStringLiteral("Pas de version originale disponible"), 0);
    return;
  }
  // The mail as received, as text: none of its markup is rendered.
  const QByteArray octets = fichier.readAll();
  // UTF-8 is tried on the whole file, and one invalid sequence sends all of it to the ANSI
  // decoder: a byte E9 followed by a plain letter is enough. The result is stored as a QString
  // because the decoding happens in that conversion, which hasError needs to have taken place.
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString texte = utf8.decode(octets);
  m_lecture->setPlainText(utf8.hasError() ? Ansi::Decoder(octets) : texte);
}

// Opens only existing local files that lie directly in one of two folders; web addresses do
// nothing. The folders are compared for equality, so with C:/M as mail folder C:/M/a.pdf opens,
// but C:/M/x/a.pdf does not.
void FormMessagerie::OuvrirLien(const QUrl& adresse) {
  if (!adresse.isLocalFile()) return;
  const QFileInfo fichier(adresse.toLocalFile());
  const QString dossier = fichier.absolutePath();
  const bool autorise = dossier == QFileInfo(Chemins::DossierEmails()).absoluteFilePath() ||
                        dossier == QFileInfo(Chemins::DossierTemporairePrive()).absoluteFilePath();
  if (autorise && fichier.isFile()) LanceurCourant().OuvrirAvecBureau(fichier.absoluteFilePath());
}

// Unlike the company link, which stays silent when there is no company, a click on the details
// says why.
void FormMessagerie::DetailContact_Click() {
  if (m_numSocAffichee <= 0) {
    AfficherMessage(QStringLiteral("Ce contact n'a pas été créé car le message a été considéré comme indésirable"), 0);
    return;
  }
  ConsulterSoc_Click();
}

void FormMessagerie::ConsulterSoc_Click() {
  if (m_numSocAffichee <= 0) return;
  QWidget* fenetre = window();
  if (const QWidget* principale = FenetrePrincipale()) {
    // This window is minimised when its left edge is less than 5000 twips from the main window's,
    // on either side: at 4000 it goes down, at 6000 it stays.
    if (qAbs(Twips::DepuisPixels(fenetre->x() - principale->x())) < 5000) fenetre->showMinimized();
  }
  Principale::DefinirEcranEnCours(QStringLiteral("1"));
  Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
  // The list of actions is raised only if it is already loaded; the company window is brought up
  // in any case, before it is asked for the company.
  if (Fenetres::FormChargee(NomsAgenda::FormListeActions::Nom)) Fenetres::AuPremierPlan(NomsAgenda::FormListeActions::Nom);
  Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::AfficherItem,
                    static_cast<int>(m_numSocAffichee));
}

void FormMessagerie::TopEchanges_Click(int ligne) {
  // The item carries the company number stored by RefreshTop_Click, and the list is rebuilt for
  // that company. A row that does not exist gives no item and is ignored.
  if (QListWidgetItem* item = m_top->item(ligne)) ChargerListe(item->data(Qt::UserRole).toInt());
}

void FormMessagerie::RefreshTop_Click() {
  // Emptied before the database is opened. If that fails the list stays empty, which makes the
  // timer try again as long as the tree has enough nodes.
  m_top->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const M::Correspondant& c : M::TopEchanges(*base)) {
    auto* item = new QListWidgetItem(c.texte, m_top);
    item->setData(Qt::UserRole, c.numSoc);
  }
}

// The received messages folder decides for the whole tree: if it is open everything folds,
// otherwise everything unfolds, also when it is absent. Its state is read before the loop, which
// changes it. The two roots are opened again at the end, so that their folders stay in view.
void FormMessagerie::ImageMenuListe_Click() {
  QTreeWidgetItem* messages = Arbres::NoeudDeCle(*m_arbre, M::kMessagesRecus);
  const bool deplie = messages && messages->isExpanded();
  for (QTreeWidgetItemIterator it(m_arbre); *it; ++it) (*it)->setExpanded(!deplie);
  Arbres::DeplierCles(*m_arbre, {M::kRacineMessagerie, M::kRacineTelephonie});
}

void FormMessagerie::Reinitialiser_Click() {
  // Cleared before the rebuild, which reads the box. Clearing does not emit returnPressed, so the
  // list is built only once.
  m_recherche->clear();
  ChargerListe(0);
}

// An invalid date means that there is no cache; Timer1_Timer passes it on to RechargerApresTrace.
QDateTime FormMessagerie::DateCache() const {
  const QFileInfo cache(CheminCache());
  return cache.exists() ? cache.lastModified() : QDateTime();
}

void FormMessagerie::Timer1_Timer() {
  // The right press also posts a timer of its own for the menu. Whichever runs first clears the
  // flag, so the menu opens once.
  if (m_popupEnAttente) {
    m_popupEnAttente = false;
    m_menuMessage->popup(QCursor::pos());
  }
  const QFileInfo trace(TraceProcessus::Fichier());
  if (trace.exists()) {
    const QDateTime t = trace.lastModified();
    const QString ligne = M::DerniereLigne(trace.absoluteFilePath());
    const M::Indicateur etat = M::EtatActualisation(t, ligne, Horloge::Maintenant());
    PeindreBande(m_bande, etat.couleur);
    m_etat->setText(etat.texte);
    // A reload needs a trace time not yet followed and the agreement of RechargerApresTrace. The
    // time is stored here because Remplir skips it when the search box holds text, and the same
    // trace would then be tested again at every tick.
    if (t != m_traceSuivie && M::RechargerApresTrace(t, ligne, DateCache())) {
      m_traceSuivie = t;
      ChargerListe(0);
    }
  }
  // Fills an empty top list once the tree has at least 21 nodes. The count stops there, so a long
  // list is not walked to its end every two seconds.
  if (m_top->count() == 0) {
    int noeuds = 0;
    for (QTreeWidgetItemIterator it(m_arbre); *it && noeuds <= 20; ++it) ++noeuds;
    if (noeuds > 20) RefreshTop_Click();
  }
}

void FormMessagerie::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  if (isMinimized()) return;
  const M::Disposition d = M::Disposer(Twips::DepuisPixels(width()), Twips::DepuisPixels(height()), kHautArbre,
                                       kGaucheZone, kLargeurVersion);
  // Below 5000 twips either way the window is resized and nothing is placed: the new size brings
  // another resize event, which does the placing. The size from Disposer must therefore reach 5000
  // in both directions, or this would repeat.
  if (Twips::DepuisPixels(width()) < 5000 || Twips::DepuisPixels(height()) < 5000) {
    resize(Twips::VersPixels(d.largeur), Twips::VersPixels(d.hauteur));
    return;
  }
  m_arbre->setGeometry(Twips::Rectangle(kGaucheArbre, kHautArbre, kLargeurArbre, d.hauteurArbre));
  m_bande->setGeometry(Twips::Rectangle(0, d.hautBande, d.largeurBande, 900));
  m_etat->setGeometry(Twips::Rectangle(kGaucheArbre, d.hautEtat, d.largeur - 240, 300));
  m_cadreLecture->setGeometry(Twips::Rectangle(kGaucheZone, kHautZone, d.largeurCadre, d.hauteurCadre));
  // The browser is a child of the frame, so its place is counted from the frame's corner, not the
  // window's.
  m_lecture->setGeometry(0, 0, Twips::VersPixels(d.largeurNavigateur), Twips::VersPixels(d.hauteurNavigateur));
  m_versionHTML->setGeometry(Twips::Rectangle(d.gaucheVersion, kHautZone + d.hauteurCadre + 60, kLargeurVersion, 300));
  m_panneau->setVisible(d.panneauDroit);
  m_panneau->setGeometry(Twips::Rectangle(d.gauchePanneau, kHautZone, 3300, d.hauteurPanneau));
  // Only the settings button follows the width; the six others keep the places given in
  // Construire.
  m_menuM[6]->move(Twips::VersPixels(d.gaucheMenu6), m_menuM[6]->y());
}

bool FormMessagerie::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_arbre->viewport() && evenement->type() == QEvent::MouseButtonPress) {
    const auto* souris = static_cast<QMouseEvent*>(evenement);
    // Any press sets the flag anew, so a left press also cancels a menu still waiting.
    m_popupEnAttente = souris->button() == Qt::RightButton;
    // The tree reports clicks of the left button only: the row under a right
    // press is selected here, so that the menu acts on the row it opened on.
    if (m_popupEnAttente) {
      // A right press on empty space keeps the earlier selection, and the menu still opens. The
      // node is not used after the click handler, which may rebuild the tree.
      if (QTreeWidgetItem* noeud = m_arbre->itemAt(souris->position().toPoint())) {
        m_arbre->setCurrentItem(noeud);
        TreeView1_NodeClick(noeud);
      }
    }
    // The menu opens once the click on the node has been handled.
    if (m_popupEnAttente) QTimer::singleShot(0, this, [this] {
        // The periodic timer may have opened the menu already, or another press may have cancelled
        // it.
        if (!m_popupEnAttente) return;
        m_popupEnAttente = false;
        m_menuMessage->popup(QCursor::pos());
      });
  } else if (objet == m_arbre->viewport() && evenement->type() == QEvent::ToolTip) {
    // The subject line of a received message, cut at its fiftieth
    // character, shows the whole subject under the pointer.
    const auto* aide = static_cast<QHelpEvent*>(evenement);
    const QTreeWidgetItem* noeud = m_arbre->itemAt(aide->pos());
    const QString cle = noeud ? Arbres::Cle(*noeud) : QString();
    // Only a subject line that ends in "…" leads to a query; elsewhere the hover costs nothing.
    if (noeud && cle.startsWith(u's') && cle.endsWith(QStringLiteral("det")) && noeud->text(0).endsWith(u'…')) {
      // The key is s, the number, then det, so four characters are not digits: s1234det has 8, and
      // the 4 taken from position 1 give 1234.
      const qint64 num = QStringView(cle).mid(1, cle.size() - 4).toLongLong();
      const std::shared_ptr<Base> base = num > 0 ? OuvrirBase() : nullptr;
      const QString sujet = base ? base->Valeur(QStringLiteral("SELECT Sujet FROM Messages WHERE Num = ?"), {num}).valeur.toString()
                                 : QString();
      if (!sujet.isEmpty()) {
        // With the row's rectangle, the hint goes away once the pointer leaves the row. Returning
        // true keeps the tree from handling the event with a hint of its own.
        QToolTip::showText(aide->globalPos(), sujet, m_arbre->viewport(), m_arbre->visualItemRect(noeud));
        return true;
      }
    }
    QToolTip::hideText();
    return true;
  } else if (evenement->type() == QEvent::HoverEnter) {
    // An object that is not one of the buttons gives -1 and is left alone.
    const int index = m_menuM.indexOf(qobject_cast<QLabel*>(objet));
    if (index >= 0) MenuM_MouseMove(index);
  }
  return QWidget::eventFilter(objet, evenement);
}

// Unfolds the folder and brings it into view. For any key other than that of the received
// messages, their folder is folded as well, even when the key asked for is not in the tree.
void FormMessagerie::OuvrirDossier(const QString& cle) {
  if (QTreeWidgetItem* dossier = Arbres::NoeudDeCle(*m_arbre, cle)) {
    dossier->setExpanded(true);
    m_arbre->scrollToItem(dossier);
  }
  if (cle != u"Messages reçus") {
    if (QTreeWidgetItem* messages = Arbres::NoeudDeCle(*m_arbre, QStringLiteral("Messages reçus"))) messages->setExpanded(false);
  }
}

void FormMessagerie::DeplierDossiers(const QStringList& cles) { Arbres::DeplierCles(*m_arbre, cles); }
