/*
 * Runs the mail composer: a window built in code and laid out in twips, with address completion,
 * templates merged into the body, attachments and the send itself. Two surfaces work side by side:
 * m_hote holds the body that is sent, while m_vueMessage shows a quoted or received page and takes
 * the formatting scripts. Text written before the editor's page is ready waits until PageChargee.
 * A send runs from EnvoyerMailSaisi through the journal and ApresEnvoi to the unloading of the
 * window, and m_envoiEnCours bars a second send or a close meanwhile. Form_Resize must run again
 * whenever the editor frame moves or the message view appears.
 */
#include "mail/FormEnvoiMail.h"

#include "companies/NomsSocietes.h"
#include "core/Chemins.h"
#include "core/BaseDonnees.h"
#include "core/BoiteSaisie.h"
#include "core/ContexteEcrans.h"
#include "core/Droits.h"
#include "core/Fichiers.h"
#include "core/FusionDocuments.h"
#include "core/Logs.h"
#include "core/OutilsFenetres.h"
#include "platform/DialoguesFichier.h"
#include "platform/Environnement.h"
#include "mail/CompletionAdresses.h"
#include "mail/MiseEnFormeComposeur.h"
#include "mail/ModelesComposeur.h"
#include "mail/Orthographe.h"
#include "templates/NomsModeles.h"
#include "core/BoitesEcrans.h"
#include "core/DeclenchementProcessus.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
#include "core/Notificateur.h"
#include "core/HoteEditeurHtml.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "core/Systeme.h"
#include "mail/LibelleCliquable.h"
#include "mail/MailSaisi.h"
#include "mail/ModEmails.h"
#include "mail/NomsMail.h"
#include "settings/NomsParametres.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QTimer>
#include <QColorDialog>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QWebEngineView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QUrl>
#include <QWebEngineView>

namespace Noms = NomsMail::FormEnvoiMail;

namespace {

constexpr int kHautCadreEditeur = 2790;   // twips: the editor covers the attachment list
constexpr int kHautGlissement = 3630;     // where the slide of the add command stops
constexpr int kHautPreparation = 3640;    // where staged documents put the editor
// A frame whose top is at or below this height counts as already lowered: both stops, 3630 and
// 3640, pass the test, the covering place 2790 does not.
constexpr int kSeuilDevoile = 3000;

// The chooser lives in a function-local static, so the default is made on first use and
// DefinirChoixFichiers replaces it for every composer at once. The two holders below work the same
// way.
FormEnvoiMail::ChoixFichiers& Choix() {
  static FormEnvoiMail::ChoixFichiers choix = [](QWidget* parent, const QString& depart) {
    return DialoguesFichier::OuvrirFichiers(parent, QStringLiteral("Sélection d'une pièce jointe"), depart,
                                           QStringLiteral("Fichiers (*)"));
  };
  return choix;
}

FormEnvoiMail::ChoixImage& ChoixImageCourant() {
  static FormEnvoiMail::ChoixImage choix = [](QWidget* parent) {
    return DialoguesFichier::OuvrirFichier(parent, QStringLiteral("Sélection d'une image"), QDir::homePath(),
                                           QStringLiteral("Images (*.jpg *.png)"));
  };
  return choix;
}

FormEnvoiMail::ChoixCouleur& ChoixCouleurCourant() {
  static FormEnvoiMail::ChoixCouleur choix = [](QWidget* parent) {
    const QColor c = QColorDialog::getColor(Qt::black, parent);
    // Red is the lowest byte, then green, then blue: rgb(255, 128, 0) gives 255 + 128 * 256 =
    // 33023. A cancelled dialog gives 0, as black does.
    return c.isValid() ? c.red() + (c.green() << 8) + (c.blue() << 16) : 0;
  };
  return choix;
}

QRect Place(double gauche, double haut, double largeur, double hauteur) {
  return Twips::Rectangle(gauche, haut, largeur, hauteur);
}

// Brings pixel sizes back to twips, so that Form_Resize can reckon with the same unit as the
// places written in Construire.
int EnTwips(int pixels) { return Twips::DepuisPixels(pixels); }

// The message view: a light placeholder whose web view is made when an
// opener first names a page through its property "url". Its page
// (DHTML.html) shows email.html of the temporary folder, editable, so that
// the formatting bar acts on it.
class VueMessageDifferee : public QWidget {
 public:
  // The callback runs after each navigation, once the view is on show; the composer passes
  // Form_Resize so that the editor makes room.
  VueMessageDifferee(QWidget* parent, std::function<void()> montree)
      : QWidget(parent), m_montree(std::move(montree)) {
    setObjectName(Noms::HTMLED);
  }
  // Null until a first valid address has come in, so callers have to test it.
  HoteEditeurHtmlWeb* Hote() const { return m_hote; }
  void Naviguer(const QUrl& url) {
    if (!url.isValid()) return;
    if (!m_hote) {
      PreparerMoteurWeb();
      m_hote = new HoteEditeurHtmlWeb(this);
      m_hote->Vue()->setGeometry(rect());
      // Connected once, when the host is made, yet it acts on each page loaded later: every new
      // page has to be made editable again.
      QObject::connect(m_hote, &HoteEditeurHtmlWeb::PageChargee, this,
                       [this] { m_hote->Executer(QStringLiteral("ActiverEdition()")); });
    }
    m_hote->Naviguer(url);
    // The view must be shown before the callback runs, because Form_Resize divides the frame only
    // when it finds the view visible.
    show();
    if (m_montree) m_montree();
  }
  // Loads the present address again, for a page file rewritten on disk; does nothing when no page
  // was ever shown.
  void Recharger() {
    if (m_hote) Naviguer(m_hote->Vue()->url());
  }

 protected:
  bool event(QEvent* evenement) override {
    // An opener that knows this view only as a QWidget can navigate by setting the dynamic
    // property "url"; Qt reports the change through this event.
    if (evenement->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(evenement)->propertyName() == "url") {
      const QVariant adresse = property("url");
      // A QUrl is used as it stands. Other values are read as text through fromUserInput, which
      // also accepts a plain absolute path or a bare host name.
      Naviguer(adresse.typeId() == QMetaType::QUrl ? adresse.toUrl() : QUrl::fromUserInput(adresse.toString()));
    }
    return QWidget::event(evenement);
  }
  void resizeEvent(QResizeEvent*) override {
    // The web view is in no layout, so it has to follow the size of this widget by hand.
    if (m_hote) m_hote->Vue()->setGeometry(rect());
  }

 private:
  HoteEditeurHtmlWeb* m_hote = nullptr;
  std::function<void()> m_montree;
};

// These two fix the last argument at 0 and so have the shape that ModelesComposeur::Sujet and
// Corps take as their merge function.
QString FusionTexte(const QString& t, qint32 soc, qint32 contact) { return FusionDocuments::FusionnerTexte(t, soc, contact, 0); }
QString FusionHtml(const QString& t, qint32 soc, qint32 contact) { return FusionDocuments::FusionnerHtml(t, soc, contact, 0); }

// A RatioDPI of "1" selects the plain bitmap, any other value the larger name: "MenuMes1" gives
// "/Images/MenuMes1.bmp" or "/Images/MenuMes1-120.bmp".
QString FichierImage(const QString& nom) {
  const QString fin = Principale::RatioDPI == u"1" ? QStringLiteral(".bmp") : QStringLiteral("-120.bmp");
  return Principale::CheminInitial + QStringLiteral("/Images/") + nom + fin;
}

void MontrerImage(QLabel* bouton, const QString& nom) {
  const QPixmap image(FichierImage(nom));
  // The name is recorded even when the file cannot be read; the label then keeps the picture it
  // had.
  bouton->setProperty("Image", nom);
  if (!image.isNull()) bouton->setPixmap(image);
}

// With this channel the priority button does nothing and the delivery receipt cannot be ticked.
bool CanalMapi() { return Principale::Texte(QStringLiteral("TypeEnvoi")).trimmed() == u"1"; }

QString NumSocieteAffichee() { return Contexte::Societe().Texte(QStringLiteral("Num")).trimmed(); }

}  // namespace

// --- The composer -------------------------------------------------------------

void FormEnvoiMail::DefinirChoixFichiers(ChoixFichiers choix) { Choix() = std::move(choix); }
void FormEnvoiMail::DefinirChoixImage(ChoixImage choix) { ChoixImageCourant() = std::move(choix); }
void FormEnvoiMail::DefinirChoixCouleur(ChoixCouleur choix) { ChoixCouleurCourant() = std::move(choix); }

// The cast holds because the constructor puts nothing but a VueMessageDifferee in this member. The
// result is null as long as no page has been shown.
HoteEditeurHtmlWeb* FormEnvoiMail::HoteVueMessage() const {
  return static_cast<VueMessageDifferee*>(m_vueMessage)->Hote();
}

FormEnvoiMail::FormEnvoiMail(std::unique_ptr<HoteEditeurHtml> hote, QWidget* parent) : QWidget(parent) {
  setObjectName(Noms::Nom);
  // Closing deletes the object, which is why closeEvent refuses during a send and EnvoyerMailSaisi
  // watches itself through a QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Message"));
  m_frame4 = new QFrame(this);
  m_frame4->setObjectName(Noms::Frame4);
  // A host supplied by the caller takes the place of the web editor: an empty frame fills the
  // area, and Form_Load loads no page for it.
  if (hote) {
    m_hote = std::move(hote);
    m_ckEditor = new QFrame(m_frame4);
  } else {
    PreparerMoteurWeb();
    auto web = std::make_unique<HoteEditeurHtmlWeb>(m_frame4);
    m_ckEditor = web->Vue();
    connect(web.get(), &HoteEditeurHtmlWeb::PageChargee, this, [this] { PageChargee(); });
    m_hote = std::move(web);
  }
  m_ckEditor->setObjectName(QStringLiteral("CKEditor"));
  m_vueMessage = new VueMessageDifferee(m_frame4, [this] { Form_Resize(); });
  m_vueMessage->hide();
  // The widgets must exist before Form_Load, which fills the fields, the pictures and the lists.
  Construire();
  Form_Load();
  // The settings saved while the composer is open (the user's address asked
  // for at a send, a change in the settings) show at once.
  connect(&Notificateur::Instance(), &Notificateur::ParametresModifies, this, &FormEnvoiMail::AppliquerParametres);
}

FormEnvoiMail::~FormEnvoiMail() = default;

// Children stand at fixed places without any layout; Form_Resize then corrects those that follow
// the size of the window.
void FormEnvoiMail::Construire() {
  resize(Twips::VersPixels(13560), Twips::VersPixels(10000));
  setStyleSheet(QStringLiteral("FormEnvoiMail { background: white; }"
                               "QFrame#ShapeListe { background: rgb(233, 239, 248); border: none; }"
                               "QFrame#ShapeCentral { background: rgb(246, 248, 252); border: 1px solid rgb(190, 204, 226); }"
                               "QLabel[etiquette=\"true\"] { color: rgb(51, 85, 170); }"));
  setAutoFillBackground(true);

  // The two background panels are made before the fields, so that they lie under them in the
  // stacking order.
  m_shapeListe = new QFrame(this);
  m_shapeListe->setObjectName(QStringLiteral("ShapeListe"));
  m_shapeListe->setGeometry(Place(60, 660, 3100, 8000));
  m_shapeCentral = new QFrame(this);
  m_shapeCentral->setObjectName(QStringLiteral("ShapeCentral"));
  m_shapeCentral->setGeometry(Place(3220, 660, 10280, 8000));

  auto etiquette = [this](const QString& nom, const QString& texte, QRect place) {
    auto* l = new QLabel(texte, this);
    l->setObjectName(nom);
    // The style sheet above picks the caption colour through this property, so that other labels
    // of the composer keep theirs.
    l->setProperty("etiquette", true);
    l->setGeometry(place);
    return l;
  };
  auto boite = [this](const char* nom, QRect place) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(place);
    return b;
  };
  m_emetteur = boite(Noms::Emetteur, Place(4485, 815, 7650, 300));
  m_utiliserMailSoc = new LibelleCliquable(QStringLiteral("Email société"), [this] { UtiliserMailSoc_Click(); }, this);
  m_utiliserMailSoc->setObjectName(QStringLiteral("UtiliserMailSoc"));
  m_utiliserMailSoc->setStyleSheet(QStringLiteral("color: rgb(51, 85, 170); text-decoration: underline;"));
  m_utiliserMailSoc->setGeometry(Place(12225, 830, 1300, 270));
  etiquette(QStringLiteral("Label1"), QStringLiteral("Destinataire"), Place(3330, 1230, 1100, 270));
  m_destinataire = boite(Noms::Destinataire, Place(4485, 1215, 8700, 300));
  etiquette(QStringLiteral("Label3"), QStringLiteral("En copie"), Place(3330, 1630, 1100, 270));
  m_copie = boite(Noms::Copie, Place(4485, 1615, 8700, 300));
  etiquette(QStringLiteral("Label4"), QStringLiteral("CCi"), Place(3330, 1945, 1100, 270));
  m_copieI = boite(Noms::CopieI, Place(4485, 1930, 8700, 300));
  etiquette(QStringLiteral("Label5"), QStringLiteral("Objet"), Place(3330, 2270, 1100, 270));
  m_sujet = boite(Noms::Sujet, Place(4485, 2255, 8745, 300));
  // The company and contact numbers live in hidden boxes. They start at MailSaisi::Aucun, the
  // value that PrendreSocieteAffichee takes to mean that no opener has named one yet.
  for (QLineEdit** cachee : {&m_numSoc, &m_numContact}) {
    *cachee = new QLineEdit(MailSaisi::Aucun, this);
    (*cachee)->hide();
  }
  m_numSoc->setObjectName(Noms::NumSoc);
  m_numContact->setObjectName(Noms::NumContact);
  // A contact written by an opener is the opener's.
  connect(m_numContact, &QLineEdit::textChanged, this, [this] { m_contactDeLaCarte = false; });
  for (const char* nom : {Noms::BoiteNom, Noms::Prenom}) boite(nom, {})->hide();
  // Hidden only for now: ConstruireMiseEnForme moves it to the template panel, where it shows the
  // name of the chosen template.
  m_text1 = boite("Text1", {});
  m_text1->hide();

  m_frame2 = new QFrame(this);
  m_frame2->setObjectName(QStringLiteral("Frame2"));
  m_frame2->setGeometry(Place(150, 1000, 2920, 7400));
  etiquette(QStringLiteral("Label2"), QStringLiteral("Modèles"), Place(150, 730, 2900, 270));
  m_listeModeles = new QListWidget(m_frame2);
  m_listeModeles->setObjectName(Noms::ListeModeles);

  m_frame1 = new QFrame(this);
  m_frame1->setObjectName(QStringLiteral("Frame1"));
  m_frame1->setGeometry(Place(4485, 2835, 8895, 720));
  etiquette(QStringLiteral("Label6"), QStringLiteral("Fic. joints"), Place(3330, 2850, 1100, 270));
  m_file1 = new ListePiecesJointes(m_frame1);
  m_file1->setObjectName(Noms::File1);
  m_file1->setGeometry(0, 0, m_frame1->width(), m_frame1->height());
  connect(m_file1, &ListePiecesJointes::FichiersDeposes, this, &FormEnvoiMail::File1_OLEDragDrop);
  connect(m_file1, &ListePiecesJointes::ToucheRelachee, this, &FormEnvoiMail::File1_KeyUp);
  connect(m_file1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });

  m_frame4->setGeometry(Place(3700, kHautCadreEditeur, 9680, 5600));
  m_frame4->setStyleSheet(QStringLiteral("QFrame#Frame4 { background: white; border: 1px solid rgb(190, 204, 226); }"));
  // The frame was made first, in the constructor, and would lie lowest; without this the
  // attachment list would show over the editor instead of being covered by it.
  m_frame4->raise();
  m_ckEditor->setGeometry(0, 0, Twips::VersPixels(8780), m_frame4->height());
  m_vueMessage->setGeometry(Place(0, 0, 11025, 4680));

  // The tool bar: buttons 1 to 5 from the left, button 0 at the right edge.
  const int gauches[] = {0, 90, 2220, 3615, 5280, 7400};
  // The left of 0 given to button 0 is provisional, as Form_Resize moves that button to the right
  // edge.
  const int largeurs[] = {2115, 2115, 1380, 1650, 1650, 930};
  for (int i = 0; i < 6; ++i) {
    auto* bouton = new LibelleCliquable(QString(), [this, i] { ImageBouton_Click(i); }, this);
    bouton->setObjectName(QStringLiteral("ImageBouton%1").arg(i));
    bouton->setGeometry(Place(gauches[i], 60, largeurs[i], 540));
    m_boutons[i] = bouton;
  }
  m_boutons[5]->setToolTip(QStringLiteral("Message de haute priorité"));

  m_accuseReception = new QCheckBox(QStringLiteral("Demander un accusé de réception"), this);
  m_accuseReception->setObjectName(Noms::AccuseReception);
  m_accuseReception->setToolTip(QStringLiteral("Réponse du serveur (pas toujours disponible)"));
  m_avisLecture = new QCheckBox(QStringLiteral("Demander un avis de lecture"), this);
  m_avisLecture->setObjectName(Noms::AvisLecture);
  m_avisLecture->setToolTip(QStringLiteral("Demande confirmation à l'ouverture du message par le destinataire"));
  // Entering a button is caught in eventFilter, which swaps its picture for the highlighted one.
  for (int i = 0; i < 6; ++i) m_boutons[i]->installEventFilter(this);
  ConstruireListes();
  ConstruireMiseEnForme();
}

void FormEnvoiMail::ConstruireListes() {
  // textChanged also fires for text written by the program, so an address set by an opener goes
  // through the same cleaning and search as one typed.
  connect(m_destinataire, &QLineEdit::textChanged, this, &FormEnvoiMail::Destinataire_Change);
  connect(m_copie, &QLineEdit::textChanged, this, &FormEnvoiMail::Copie_Change);
  connect(m_copieI, &QLineEdit::textChanged, this, &FormEnvoiMail::CopieI_Change);
  connect(m_listeModeles, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* ligne) { ListeModeles_Click(m_listeModeles->row(ligne)); });

  // A model, not one item per line: a short fragment can list thousands.
  m_list1 = new QListView(this);
  m_list1->setObjectName(QStringLiteral("List1"));
  m_lignesList1 = new QStringListModel(m_list1);
  m_list1->setModel(m_lignesList1);
  // The view then measures one row and takes the others to be alike, which matters with thousands
  // of lines.
  m_list1->setUniformItemSizes(true);
  m_list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list1->setGeometry(Place(4470, 1515, 8925, 1920));
  m_list1->hide();
  connect(m_list1, &QListView::clicked, this, [this](const QModelIndex& ligne) { List1_Click(ligne.row()); });

  m_list2 = new QListWidget(this);
  m_list2->setObjectName(QStringLiteral("List2"));
  m_list2->setGeometry(Place(4470, 1915, 8930, 1710));
  m_list2->hide();
  // itemChanged fires for ticks set by code too, which is why the code that fills or corrects this
  // list blocks its signals.
  connect(m_list2, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* ligne) { List2_ItemCheck(m_list2->row(ligne)); });

  // The two arrays run in parallel: arrow 0 stands beside the addressee, 7 beside the copy field
  // and 1 beside the blind copy field.
  const int index[] = {0, 7, 1};
  const int hauts[] = {1200, 1600, 1920};
  for (int i = 0; i < 3; ++i) {
    const int k = index[i];
    auto* bouton = new LibelleCliquable(QStringLiteral("▾"), [this, k] { Image1_Click(k); }, this);
    bouton->setObjectName(QStringLiteral("Image1_%1").arg(k));
    bouton->setAlignment(Qt::AlignCenter);
    bouton->setGeometry(Place(13185, hauts[i], 210, 300));
    m_image1[i] = bouton;
  }
}

void FormEnvoiMail::ConstruireMiseEnForme() {
  // The formatting bar: a column beside the editor, its hover frame behind.
  m_cadreBleu1 = new QFrame(this);
  m_cadreBleu1->setObjectName(QStringLiteral("CadreBleu1"));
  m_cadreBleu1->setStyleSheet(QStringLiteral("QFrame#CadreBleu1 { background: rgb(220, 230, 245); }"));
  m_shape6 = new QFrame(m_cadreBleu1);
  m_shape6->setObjectName(QStringLiteral("Shape6"));
  m_shape6->setStyleSheet(QStringLiteral("border: 1px solid silver;"));
  m_shape6->hide();
  // The first value is the number MEF_Click switches on, not a position in the bar, hence the
  // gaps.
  static const std::pair<int, const char*> glyphes[] = {
      {0, "PJ"}, {1, "ABC"}, {2, "A"}, {4, "G"}, {5, "I"}, {6, "S"}, {7, "⇤"}, {9, "≡"},
      {10, "⇥"}, {12, "∞"}, {15, "⇠"}, {16, "▣"}, {31, "A+"}};
  for (const auto& [index, glyphe] : glyphes) {
    // A plain int for the lambda, since a structured binding cannot be captured before C++20.
    const int i = index;
    auto* bouton = new LibelleCliquable(QString::fromUtf8(glyphe), [this, i] { MEF_Click(i); }, m_cadreBleu1);
    bouton->setObjectName(QStringLiteral("MEF%1").arg(i));
    bouton->setAlignment(Qt::AlignCenter);
    bouton->setToolTip(MiseEnFormeComposeur::Bulle(i));
    if (i == 2) bouton->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    if (i == 4) bouton->setStyleSheet(QStringLiteral("font-weight: bold;"));
    if (i == 5) bouton->setStyleSheet(QStringLiteral("font-style: italic;"));
    if (i == 6) bouton->setStyleSheet(QStringLiteral("text-decoration: underline;"));
    bouton->installEventFilter(this);
    m_mef.emplace_back(i, bouton);
  }
  auto* copier = new LibelleCliquable(QStringLiteral("C"), [this] { Copier_Click(); }, m_cadreBleu1);
  copier->setToolTip(QStringLiteral("Copier"));
  copier->setObjectName(QStringLiteral("Copier"));
  copier->setAlignment(Qt::AlignCenter);
  auto* coller = new LibelleCliquable(QStringLiteral("V"), [this] { Coller_Click(); }, m_cadreBleu1);
  coller->setToolTip(QStringLiteral("Coller"));
  coller->setObjectName(QStringLiteral("Coller"));
  coller->setAlignment(Qt::AlignCenter);

  // The template panel: the name of the template chosen and its edit button;
  // the two image commands under it.
  m_cadreBleu2 = new QFrame(this);
  m_cadreBleu2->setObjectName(QStringLiteral("CadreBleu2"));
  // Changing the parent hides a widget in Qt, so the show() below is needed even apart from the
  // earlier hide().
  m_text1->setParent(m_cadreBleu2);
  m_text1->setReadOnly(true);
  m_text1->show();
  auto* modifier = new LibelleCliquable(QStringLiteral("✎"), [this] { MEF_Click(MiseEnFormeComposeur::ModifierModele); },
                                        m_cadreBleu2);
  modifier->setObjectName(QStringLiteral("MEF13"));
  modifier->setAlignment(Qt::AlignCenter);
  modifier->setToolTip(MiseEnFormeComposeur::Bulle(MiseEnFormeComposeur::ModifierModele));
  // This button shares m_mef with the bar, but its parent is the template panel. PlacerMiseEnForme
  // and MEF_MouseMove tell it apart by that parent.
  m_mef.emplace_back(MiseEnFormeComposeur::ModifierModele, modifier);
  auto lien = [this](const char* nom, const QString& texte, const QString& bulle, void (FormEnvoiMail::*clic)()) {
    auto* l = new LibelleCliquable(texte, [this, clic] { (this->*clic)(); }, this);
    l->setObjectName(QString::fromLatin1(nom));
    l->setToolTip(bulle);
    l->setStyleSheet(QStringLiteral("color: rgb(51, 85, 170); text-decoration: underline;"));
    return l;
  };
  lien("lblInsImg", QStringLiteral("Insérer une image"), QStringLiteral("Insérer une image locale"),
       &FormEnvoiMail::imgInsImage_Click);
  lien("lblInsImgUrl", QStringLiteral("Insérer une image (URL)"), QStringLiteral("Insérer une image via URL"),
       &FormEnvoiMail::imgInsImageUrl_Click);
}

void FormEnvoiMail::Form_Load() {
  PlacerSurPrincipale();
  // Only the web editor gets the editing page; for a host supplied by the caller the cast gives
  // null.
  if (auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(m_hote.get()))
    web->Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
  m_hautePriorite = false;
  // The MAPI channel loses the delivery receipt and has its own picture for the priority button;
  // the reading notice stays available.
  if (CanalMapi()) {
    m_accuseReception->setEnabled(false);
    MontrerImage(m_boutons[5], QStringLiteral("MenuMes5MAPI"));
  } else {
    MontrerImage(m_boutons[5], QStringLiteral("MenuMes5vid"));
  }
  ChargerImagesBoutons();
  PrendreSocieteAffichee();
  m_file1->DefinirDossier(Chemins::DossierPiecesMail());
  // Files left from an earlier mail would otherwise be listed and sent with this one. A failure is
  // reported but does not stop the loading.
  if (!MailSaisi::ViderDossier(Chemins::DossierPiecesMail()))
    AfficherMessage(QStringLiteral("Problème de gestion du dossier temporaire"), 0);
  m_file1->Rafraichir();
  // An empty sender counts as untouched, so AppliquerParametres below fills it from the settings.
  m_emetteur->clear();
  AppliquerParametres();
  InitListe();
  Form_Resize();
}

// The sender as every composer shows it: the login in proper-name casing,
// the same display name as a reply gets.
QString FormEnvoiMail::EmetteurDesParametres() {
  return MailSaisi::EmetteurPrepare(Principale::Utilisateur(), Principale::Texte(QStringLiteral("MonEmail")));
}

void FormEnvoiMail::AppliquerParametres() {
  m_utiliserMailSoc->setVisible(!Principale::Texte(QStringLiteral("EmailSociete")).isEmpty());
  // A sender the user typed or chose stays; the one the settings gave follows them.
  if (m_emetteur->text().isEmpty() || m_emetteur->text() == m_emetteurDesParametres)
    m_emetteur->setText(EmetteurDesParametres());
  // Kept for the next call and updated last, since the test above needs the former value. If the
  // settings gave A and the box still shows A, a new value B replaces it; if the user typed C, C
  // stays.
  m_emetteurDesParametres = EmetteurDesParametres();
}

void FormEnvoiMail::PlacerSurPrincipale() {
  const QWidget* principale = Fenetres::Instance(QString::fromLatin1(Ecrans::Principale::Nom));
  // Without a main window the composer keeps its own size and place.
  if (!principale) return;
  const int hauteur = MailSaisi::HauteurComposeur(EnTwips(principale->height()));
  if (hauteur > 0) resize(width(), Twips::VersPixels(hauteur));
  const QRect cadre = principale->geometry();
  // Centred after the resize, because the new height enters the sum. With the main window at left
  // 100 and 1000 wide, a composer 904 pixels wide goes to 100 + 500 - 452 = 148.
  move(cadre.left() + cadre.width() / 2 - width() / 2, cadre.top() + cadre.height() / 2 - height() / 2);
}

// A composer the company screen's state fills: the company and contact shown
// when the opener named none.
void FormEnvoiMail::PrendreSocieteAffichee() {
  const SocieteAffichee& fiche = Contexte::Societe();
  const QString num = fiche.Texte(QStringLiteral("Num"));
  const QString contact = fiche.Texte(QStringLiteral("NumContact"));
  if (m_numSoc->text() == MailSaisi::Aucun && !num.isEmpty()) m_numSoc->setText(num);
  if (m_numContact->text() == MailSaisi::Aucun && !contact.isEmpty()) {
    m_numContact->setText(contact);
    // Set after the write, never before: setText fires textChanged, whose handler clears this
    // flag.
    m_contactDeLaCarte = true;
  }
}

void FormEnvoiMail::ChargerImagesBoutons() {
  for (int i = 0; i < 5; ++i) MontrerImage(m_boutons[i], QStringLiteral("MenuMes") + QString::number(i));
}

void FormEnvoiMail::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Form_Resize();
}

// Each size builds on the one before: the two panels follow the window, the editor frame follows
// the central panel, and the editor follows the frame. Moving a step up would make it use sizes of
// the previous layout.
void FormEnvoiMail::Form_Resize() {
  if (!m_frame4) return;
  const int h = EnTwips(height());
  const int w = EnTwips(width());
  // A value of zero or less, as a very small window can produce, leaves the widget at its former
  // size. The width helper keeps the same rule.
  auto hauteur = [](QWidget* c, int twips) {
    if (twips > 0) c->resize(c->width(), Twips::VersPixels(twips));
  };
  auto largeur = [](QWidget* c, int twips) {
    if (twips > 0) c->resize(Twips::VersPixels(twips), c->height());
  };
  hauteur(m_shapeListe, h - EnTwips(m_shapeListe->y()) - 650);
  hauteur(m_shapeCentral, h - EnTwips(m_shapeCentral->y()) - 650);
  largeur(m_shapeCentral, w - EnTwips(m_shapeCentral->x()) - 60);
  // At a window width of 13560 the central panel gets 13560 - 3220 - 60 = 10280, the frame 9680
  // and the editor 8780, the widths given in Construire, pixel rounding aside.
  const int central = EnTwips(m_shapeCentral->width());
  hauteur(m_frame4, h - EnTwips(m_frame4->y()) - 800);
  largeur(m_frame4, central - 600);
  largeur(m_ckEditor, central - 1500);
  hauteur(m_ckEditor, EnTwips(m_frame4->height()) + 30);
  hauteur(m_frame2, EnTwips(m_shapeListe->height()) - 600);
  // The template panel and the image commands stand under the list.
  m_listeModeles->setGeometry(0, 0, m_frame2->width(), std::max(0, m_frame2->height() - Twips::VersPixels(1300)));
  m_boutons[0]->move(Twips::VersPixels(w - EnTwips(m_boutons[0]->width()) - 60), m_boutons[0]->y());
  // The receipt requests stand in the band under the editor.
  const int basCadre = m_frame4->geometry().bottom();
  m_accuseReception->setGeometry(m_frame4->x(), basCadre + Twips::VersPixels(120), Twips::VersPixels(4200),
                                 Twips::VersPixels(300));
  m_avisLecture->setGeometry(m_frame4->x() + Twips::VersPixels(4500), basCadre + Twips::VersPixels(120),
                             Twips::VersPixels(4200), Twips::VersPixels(300));
  // A message view with a page (a quoted mail) stands under the editor.
  if (m_vueMessage->isVisibleTo(this)) {
    // The editor keeps 55 percent of the frame and a gap of 2 pixels follows: in a frame 400
    // pixels high it takes 220, and the view gets 178 from 222 down.
    const int hautEditeur = m_frame4->height() * 11 / 20;
    m_ckEditor->resize(m_ckEditor->width(), hautEditeur);
    m_vueMessage->setGeometry(0, hautEditeur + 2, m_ckEditor->width(), m_frame4->height() - hautEditeur - 2);
  }
  PlacerMiseEnForme();
}

void FormEnvoiMail::PlacerMiseEnForme() {
  // Form_Resize may call before the bar has been built.
  if (!m_cadreBleu1) return;
  const int cote = Twips::VersPixels(375);
  const int marge = Twips::VersPixels(15);
  // One column when the editor's height holds every button, else two.
  std::vector<QWidget*> boutons;
  for (const auto& [index, bouton] : m_mef)
    if (bouton->parentWidget() == m_cadreBleu1) boutons.push_back(bouton);
  for (const char* nom : {"Copier", "Coller"})
    if (auto* b = m_cadreBleu1->findChild<QWidget*>(QString::fromLatin1(nom))) boutons.push_back(b);
  // At 15 twips to the pixel a button takes 25 pixels and a margin 1: a frame of 373 pixels holds
  // 372 / 26 = 14 buttons. The lower bound of 1 covers a frame too flat for any.
  const int parColonne = std::max(1, (m_frame4->height() - marge) / (cote + marge));
  const int colonnes = int(boutons.size()) > parColonne ? 2 : 1;
  // Rounded up, so that no button is left over: the 15 buttons of the bar in two columns need (15
  // + 1) / 2 = 8 rows.
  const int lignes = (int(boutons.size()) + colonnes - 1) / colonnes;
  m_cadreBleu1->setGeometry(m_frame4->x() + m_ckEditor->width() + Twips::VersPixels(60), m_frame4->y(),
                            colonnes * (cote + marge) + marge, std::max(m_frame4->height(), lignes * (cote + marge) + marge));
  // The columns are filled from top to bottom: with 8 rows, the button at position 9 lands in the
  // second column, second row.
  for (size_t i = 0; i < boutons.size(); ++i)
    boutons[i]->setGeometry(marge + int(i) / lignes * (cote + marge), marge + int(i) % lignes * (cote + marge), cote, cote);
  const QRect panneau = m_frame2->geometry();
  // The list starts at the top of its frame, so the frame's top plus the list's height gives its
  // bottom in the composer's own coordinates, which the panel and the image commands below it use.
  const int basListe = panneau.top() + m_listeModeles->height() + Twips::VersPixels(60);
  m_cadreBleu2->setGeometry(panneau.left(), basListe, panneau.width(), Twips::VersPixels(400));
  m_text1->setGeometry(0, Twips::VersPixels(30), panneau.width() - cote - 2 * marge, Twips::VersPixels(330));
  if (auto* b = m_cadreBleu2->findChild<QWidget*>(QStringLiteral("MEF13")))
    b->setGeometry(panneau.width() - cote - marge, 0, cote, cote);
  int yLien = basListe + Twips::VersPixels(500);
  for (const char* nom : {"lblInsImg", "lblInsImgUrl"}) {
    if (auto* l = findChild<QWidget*>(QString::fromLatin1(nom))) {
      l->setGeometry(panneau.left(), yLien, panneau.width(), Twips::VersPixels(300));
      yLien += Twips::VersPixels(330);
    }
  }
}

// --- Preparing and showing -------------------------------------------------

void FormEnvoiMail::AfficherRepondre() {
  // Emptied before the list is given the folder again, so that a reply does not begin with the
  // attachments of another mail.
  MailSaisi::ViderDossier(Chemins::DossierPiecesMail());
  m_file1->DefinirDossier(Chemins::DossierPiecesMail());
  QCoreApplication::processEvents();
  InitListe();
  const QString monEmail = Principale::Texte(QStringLiteral("MonEmail"));
  // With no address of the user's own, the sender box is left as it was and the settings are
  // offered.
  if (monEmail.isEmpty()) {
    if (AfficherMessage(QStringLiteral("Vous n'avez pas renseigné votre e-mail pour pouvoir émettre et recevoir des "
                                       "Messages. Souhaitez-vous le faire maintenant ?"),
                        1) == Reponse::Ok) {
      Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 1);
    }
    return;
  }
  m_emetteur->setText(MailSaisi::EmetteurPrepare(Principale::Utilisateur(), monEmail));
  QCoreApplication::processEvents();
}

void FormEnvoiMail::InitListe() {
  // Filled once. When the database could not be opened the list is still empty, so the next call
  // tries again.
  if (m_listeModeles->count() > 0) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  m_listeModeles->addItems(ModelesComposeur::LignesListe(ModelesComposeur::NomsModeles(*base)));
}

void FormEnvoiMail::ListeModeles_Click(int ligne) {
  const QListWidgetItem* choisie = m_listeModeles->item(ligne);
  // The list can be clicked on a line that names no template; such a click changes nothing.
  if (!choisie || !ModelesComposeur::EstLigneModele(choisie->text())) return;
  MasquerList1();
  const QString nom = choisie->text().trimmed();
  // Kept in the panel's box, from which the edit button takes the name of the template to open.
  m_text1->setText(nom);
  AfficherModele(nom);
}

void FormEnvoiMail::AfficherModele(const QString& nom) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  // Tells a failed read from a template that does not exist: only the second leads to the offer to
  // create it.
  bool echec = false;
  const std::optional<ModelesComposeur::Modele> modele = ModelesComposeur::LireModele(*base, nom, &echec);
  if (echec) return;
  if (!modele) {
    if (AfficherMessage(QStringLiteral("Le modèle ") + nom + QStringLiteral(" n'existe pas. Souhaitez vous le créer maintenant ?"),
                        1) == Reponse::Ok) {
      Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
      Fenetres::Appeler(NomsModeles::FormNewModeles::Nom, NomsModeles::FormNewModeles::Evidence, QStringLiteral("E-mails"));
      Fenetres::Appeler(NomsModeles::FormNewModeles::Nom, NomsModeles::FormNewModeles::NommerModele, nom);
    }
    // This hide counts as one made by the program, so the composer goes back to its loading values
    // when it is shown again.
    hide();
    return;
  }
  // The greeting names the addressee: the opener's contact, else the contact
  // the address belongs to, the company screen's contact only when it is
  // the addressee's.
  const QString contact = ModelesComposeur::ContactAFusionner(
      *base, m_contactDeLaCarte ? MailSaisi::Aucun : m_numContact->text(), m_contactDeLaCarte ? m_numContact->text() : MailSaisi::Aucun,
      m_destinataire->text(), m_numSoc->text());
  m_sujet->setText(ModelesComposeur::Sujet(m_sujet->text(), Principale::Texte(QStringLiteral("ObjetFax")), m_numSoc->text(),
                                           contact, modele->sujet, FusionTexte));
  // Goes through SetEditorHtml rather than straight to the page, so that a template chosen before
  // the editor is ready is not lost.
  SetEditorHtml(ModelesComposeur::Corps(modele->contenu, m_numSoc->text(), contact, FusionHtml));
}

void FormEnvoiMail::InsererSignature() {
  const QString signature = Principale::Texte(QStringLiteral("MaSignature"));
  if (signature.isEmpty()) {
    if (AfficherMessage(QStringLiteral("Vous n'avez pas défini de signature. Souhaitez-vous le faire maintenant ?"), 1) ==
        Reponse::Ok) {
      Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 1);
    }
    return;
  }
  // The whole body is read, joined with the signature and written back, so what the user has typed
  // so far is kept.
  EditeurHtml::CkSetHtml(*m_hote, ModelesComposeur::AvecSignature(LireHtmlEditeur(), signature),
                         QString::fromLatin1(Noms::Nom));
}

void FormEnvoiMail::Repondre_Click() {
  // Header and quotation are taken before any field changes: the header names the former sender
  // and addressee, while the lines below turn that sender into the addressee.
  const QString entete = ModelesComposeur::EnteteReponse(m_emetteur->text(), m_destinataire->text(), m_sujet->text());
  // A view without a page gives an empty quotation; the reply is still prepared.
  const QString cite = LireContenuApercu().value_or(QString());
  m_destinataire->setText(m_emetteur->text());
  // The reply page is shown in the message view, under the editor.
  PagesModeles::MontrerDansVueMessage(m_vueMessage, ModelesComposeur::PageReponse(entete, cite));
  m_vueMessage->setFocus();
  m_sujet->setText(QStringLiteral("Re:") + m_sujet->text());
  // Comes last because it writes the user's own address over the sender, which was needed above as
  // the addressee.
  AfficherRepondre();
}

std::optional<QString> FormEnvoiMail::LireContenuApercu() {
  HoteEditeurHtmlWeb* vue = HoteVueMessage();
  // No value comes back when the view has no page, the page is not ready within the delay or the
  // script fails. Repondre_Click then quotes nothing, and the spell check gives up.
  if (!vue || !vue->AttendrePage(HoteEditeurHtmlWeb::DelaiReponse)) return std::nullopt;
  // The script must have run before the variable "contenu" is read back from the page.
  if (!vue->Executer(QStringLiteral("ChargerContenu()"))) return std::nullopt;
  return vue->Valeur(QStringLiteral("contenu"));
}

// --- Address completion --------------------------------------------------

QLineEdit* FormEnvoiMail::Boite(ListesDestinataires::Champ champ) const {
  // Callers have to allow for null, which is the answer while no field has been chosen.
  switch (champ) {
    case ListesDestinataires::Champ::Destinataire: return m_destinataire;
    case ListesDestinataires::Champ::Copie: return m_copie;
    case ListesDestinataires::Champ::CopieI: return m_copieI;
    case ListesDestinataires::Champ::Aucun: break;
  }
  return nullptr;
}

void FormEnvoiMail::MasquerList1() { m_list1->hide(); }

// Fills the drop-down under the field it now serves.
void FormEnvoiMail::RemplirList1(const QStringList& lignes, QLineEdit* champ) {
  m_lignesList1->setStringList(lignes);
  // An empty result clears the lines but leaves the drop-down's place and the field it serves as
  // they were.
  if (lignes.isEmpty()) return;
  m_list1->move(m_list1->x(), champ->geometry().bottom() + 1);
  // Remembered for List1_Click, which has no other way to know which field the chosen line belongs
  // to.
  m_champList1 = champ == m_destinataire ? ListesDestinataires::Champ::Destinataire
                 : champ == m_copie      ? ListesDestinataires::Champ::Copie
                                         : ListesDestinataires::Champ::CopieI;
  m_list1->raise();
}

void FormEnvoiMail::Destinataire_Change() {
  const QString texte = m_destinataire->text();
  const QString propre = CompletionAdresses::NettoyerDestinataire(texte);
  if (propre != texte) {
    // Without the block, writing the cleaned text would enter this handler a second time; the
    // search below works on the cleaned text anyway.
    const QSignalBlocker bloque(m_destinataire);
    m_destinataire->setText(propre);
  }
  const std::optional<QString> fragment = CompletionAdresses::FragmentDestinataire(propre);
  // The database is opened only when the text holds a fragment worth searching for.
  const std::shared_ptr<Base> base = fragment ? OuvrirBase() : nullptr;
  const auto contacts = base ? CompletionAdresses::Rechercher(*base, *fragment) : std::nullopt;
  if (!contacts) {
    // No search, or a search that failed: no stale lines on show.
    MasquerList1();
    return;
  }
  RemplirList1(CompletionAdresses::Lignes(*contacts), m_destinataire);
  m_list1->setVisible(m_lignesList1->rowCount() > 0);
}

// The two copy fields share one handler and differ only in the threshold passed on to
// FragmentCopie.
void FormEnvoiMail::Copie_Change() { ChangementCopie(m_copie, 0); }
void FormEnvoiMail::CopieI_Change() { ChangementCopie(m_copieI, 1); }

void FormEnvoiMail::ChangementCopie(QLineEdit* champ, int seuil) {
  const std::optional<QString> fragment = CompletionAdresses::FragmentCopie(champ->text(), seuil);
  // No fragment leaves the drop-down as it stands, whereas a search that fails empties and hides
  // it.
  if (!fragment) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  const auto contacts = base ? CompletionAdresses::Rechercher(*base, *fragment) : std::nullopt;
  if (!contacts) {
    m_lignesList1->setStringList({});
    MasquerList1();
    return;
  }
  const QStringList champs{m_destinataire->text(), m_copie->text(), m_copieI->text()};
  RemplirList1(CompletionAdresses::Lignes(*contacts, &champs), champ);
  if (!contacts->empty()) m_list1->show();
}

// --- Recipient lists -------------------------------------------------------

void FormEnvoiMail::Image1_Click(int k) {
  using ListesDestinataires::Champ;
  // Taken at entry, because it decides several steps below. When the tick list is hidden, this
  // press opens it and the copy fields are passed on to the search; on a press that closes it they
  // count as empty.
  const bool list2Cachee = m_list2->isHidden();
  const QString copie = list2Cachee ? m_copie->text() : QString();
  const QString copieI = list2Cachee ? m_copieI->text() : QString();
  // The addressee takes a single choice from List1; the two copy fields use List2, where several
  // lines can be ticked.
  if (k == 0) {
    m_list1->move(m_list1->x(), m_destinataire->geometry().bottom() + 1);
    m_champList1 = Champ::Destinataire;
  } else {
    QLineEdit* champ = k == 7 ? m_copie : m_copieI;
    m_list2->move(m_list2->x(), champ->geometry().bottom() + 1);
    m_champList2 = k == 7 ? Champ::Copie : Champ::CopieI;
  }
  m_lignesList1->setStringList({});
  m_list2->clear();
  // The rows are rebuilt, so ticks remembered for the former ones no longer fit.
  m_coches = {};
  m_tousCocheCopie = false;
  m_tousCocheCopieI = false;
  QStringList entrees;
  const QString numSoc = NumSocieteAffichee();
  if (!numSoc.isEmpty())
    if (const std::shared_ptr<Base> base = OuvrirBase())
      entrees = ListesDestinataires::ContactsProposes(*base, numSoc, {m_destinataire->text(), copie, copieI})
                    .value_or(QStringList());
  if (k == 0) {
    m_lignesList1->setStringList(entrees);
    // The arrow works as a switch: a second press hides the drop-down again.
    m_list1->setVisible(m_list1->isHidden());
    m_list1->raise();
    return;
  }
  // The line for everybody makes sense only when the list opens and holds at least two contacts:
  // three contacts give four rows, with this one at row 0.
  if (list2Cachee && entrees.size() >= 2) entrees.prepend(ListesDestinataires::Tous);
  {
    // The check states set while filling would otherwise reach List2_ItemCheck as if the user had
    // ticked.
    const QSignalBlocker bloque(m_list2);
    for (const QString& entree : entrees) {
      auto* ligne = new QListWidgetItem(entree, m_list2);
      ligne->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      ligne->setCheckState(Qt::Unchecked);
    }
  }
  // m_coches mirrors the rows one for one, the line for everybody included; List2_ItemCheck relies
  // on equal positions.
  m_coches.lignes = entrees;
  m_coches.coches.assign(size_t(entrees.size()), false);
  m_list2->setVisible(list2Cachee);
  m_list2->raise();
}

void FormEnvoiMail::List1_Click(int ligne) {
  using ListesDestinataires::Champ;
  const QString choisie = m_lignesList1->index(ligne).data().toString();
  if (choisie.isEmpty()) {
    MasquerList1();
    return;
  }
  if (m_champList1 == Champ::Destinataire) {
    // This write runs Destinataire_Change, which may fill and show the drop-down again. The chosen
    // line was therefore copied beforehand, and the list is hidden at the very end.
    m_destinataire->setText(choisie);
    // The mail's company follows the chosen address; an address that belongs to no company leaves
    // the number as it was.
    const QString adresse = ListesDestinataires::AdresseDeLigne(choisie);
    if (!adresse.isEmpty())
      if (const std::shared_ptr<Base> base = OuvrirBase())
        if (const std::optional<QString> numSoc = ListesDestinataires::SocieteDeAdresse(*base, adresse))
          m_numSoc->setText(*numSoc);
  } else if (QLineEdit* champ = Boite(m_champList1)) {
    // A copy field gathers several addresses, so the line is added to its text where the
    // addressee's is replaced.
    champ->setText(ListesDestinataires::AjouterAuChamp(champ->text(), choisie));
  }
  MasquerList1();
}

void FormEnvoiMail::List2_ItemCheck(int ligne) {
  using ListesDestinataires::Champ;
  QLineEdit* champ = Boite(m_champList2);
  if (!champ || m_champList2 == Champ::Destinataire || ligne < 0 || ligne >= m_list2->count()) return;
  // Each copy field has its own state for the line that ticks everybody. It goes into Cocher
  // through m_coches and is stored again afterwards.
  bool& tous = m_champList2 == Champ::Copie ? m_tousCocheCopie : m_tousCocheCopieI;
  m_coches.tous = tous;
  // The widget already shows the tick the user has just changed, so its states are copied before
  // Cocher works on them.
  for (int i = 0; i < m_list2->count() && size_t(i) < m_coches.coches.size(); ++i)
    m_coches.coches[size_t(i)] = m_list2->item(i)->checkState() == Qt::Checked;
  // Cocher receives the field's present text and gives the new one; it may alter other ticks as
  // well, which is why they are all written back below.
  const QString texte = ListesDestinataires::Cocher(m_coches, ligne, champ->text());
  tous = m_coches.tous;
  {
    // Ticks set here are not the user's: they must not come back here.
    const QSignalBlocker bloque(m_list2);
    for (int i = 0; i < m_list2->count() && size_t(i) < m_coches.coches.size(); ++i)
      m_list2->item(i)->setCheckState(m_coches.coches[size_t(i)] ? Qt::Checked : Qt::Unchecked);
  }
  champ->setText(texte);
}

// --- Formatting, images, spell check ---------------------------------------

void FormEnvoiMail::MEF_Click(int index) {
  namespace M = MiseEnFormeComposeur;
  // The colour and the default cases send their script to the message view, not to the editor; as
  // long as no page is shown there, they do nothing.
  switch (index) {
    case M::PieceJointe:
      AjouterPJ_Click();
      return;
    case M::Orthographe:
      VerifierOrthographe();
      return;
    case M::Couleur:
      if (const std::optional<QString> script = M::ScriptCouleur(ChoixCouleurCourant()(this)))
        if (HoteEditeurHtmlWeb* vue = HoteVueMessage()) vue->ExecuterScript(*script);
      return;
    case M::ModifierModele: {
      if (!Habilitation(Droit::Modeles)) {
        AfficherMessage(QStringLiteral("Vous n'avez pas les habilitations suffisantes pour accéder à cette fonction"), 0);
        return;
      }
      Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
      const QString nom = m_text1->text();
      Fenetres::Appeler(NomsModeles::FormNewModeles::Nom, NomsModeles::FormNewModeles::NommerModele, nom);
      // The composer's going gives the activation back to the window it was
      // opened from (the inbox): the editor comes in front of every window
      // once that is over, the inbox that the main window's activation
      // brings back over it included.
      QTimer::singleShot(0, qApp, [] { Fenetres::DevantTout(NomsModeles::FormNewModeles::Nom); });
      // The window registered under this name may be another composer, which must stay. Only when
      // it is this one is it unloaded by name; otherwise this one closes itself.
      if (Fenetres::Instance(QString::fromLatin1(Noms::Nom)) == this) Fenetres::Decharger(QString::fromLatin1(Noms::Nom));
      else close();
      return;
    }
    default:
      if (const std::optional<QString> script = M::Script(index))
        if (HoteEditeurHtmlWeb* vue = HoteVueMessage()) vue->ExecuterScript(*script);
  }
}

void FormEnvoiMail::MEF_MouseMove(int index) {
  for (const auto& [i, bouton] : m_mef) {
    if (i != index) continue;
    // The template panel's edit button gets no hover frame, as the frame belongs to the bar.
    if (bouton->parentWidget() != m_cadreBleu1) return;
    const int marge = Twips::VersPixels(15);
    // The frame exceeds the button by the margin on each side: a button at (1, 1) of 25 by 25
    // pixels gets a frame at (0, 0) of 27 by 27. It is then lowered so as not to cover the button.
    m_shape6->setGeometry(bouton->geometry().adjusted(-marge, -marge, marge, marge));
    m_shape6->show();
    m_shape6->lower();
    return;
  }
}

// The picture's name is put together from its parts: button 2 under the pointer shows "MenuMes2H",
// button 5 with high priority "MenuMes5valH". With MAPI, button 5 keeps the picture set at
// loading.
void FormEnvoiMail::MontrerImageBouton(int index, bool survole) {
  const QString h = survole ? QStringLiteral("H") : QString();
  if (index < 5) {
    MontrerImage(m_boutons[index], QStringLiteral("MenuMes") + QString::number(index) + h);
  } else if (!CanalMapi()) {
    MontrerImage(m_boutons[5], (m_hautePriorite ? QStringLiteral("MenuMes5val") : QStringLiteral("MenuMes5vid")) + h);
  }
}

void FormEnvoiMail::ImageBouton_MouseMove(int index) {
  // Entering the same button again needs no reload. The former button gets its plain picture back
  // when the pointer enters another one.
  if (index < 0 || index > 5 || index == m_boutonSurvole) return;
  if (m_boutonSurvole >= 0) MontrerImageBouton(m_boutonSurvole, false);
  MontrerImageBouton(index, true);
  m_boutonSurvole = index;
}

bool FormEnvoiMail::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::Enter) {
    for (int i = 0; i < 6; ++i)
      if (objet == m_boutons[i]) ImageBouton_MouseMove(i);
    for (const auto& [i, bouton] : m_mef)
      if (objet == bouton) MEF_MouseMove(i);
  }
  // The event is only observed and goes on to the button, whose own handling is unchanged.
  return QWidget::eventFilter(objet, evenement);
}

void FormEnvoiMail::Copier_Click() {
  // The copy is taken from the message view and needs a page there.
  if (HoteEditeurHtmlWeb* vue = HoteVueMessage()) vue->ExecuterScript(MiseEnFormeComposeur::ScriptCopier);
}

void FormEnvoiMail::Coller_Click() {
  // The paste goes into the editor, where the body that is sent is written.
  if (auto* vue = qobject_cast<QWebEngineView*>(m_ckEditor)) vue->triggerPageAction(QWebEnginePage::Paste);
}

void FormEnvoiMail::imgInsImage_Click() {
  const QString fichier = ChoixImageCourant()(this);
  if (fichier.isEmpty()) return;
  if (!EditeurHtml::InsererImage(*m_hote, fichier))
    Logs::LogErreur(QStringLiteral("FormEnvoiMail.imgInsImage_Click"), 438,
                    QStringLiteral("La page d'édition ne répond pas à InsertImage()"));
}

void FormEnvoiMail::imgInsImageUrl_Click() {
  const QString adresse =
      DemanderSaisie(QStringLiteral("URL de l'image"), QStringLiteral("Insertion d'une image par URL"), QStringLiteral("HTTP://"));
  if (adresse.size() > 7) (void)EditeurHtml::InsererImage(*m_hote, adresse);
}

void FormEnvoiMail::VerifierOrthographe() {
  // The dictionary is loaded at the first check and kept by the composer; when it is not found,
  // the next check tries again.
  if (!m_dictionnaire) {
    m_dictionnaire = Orthographe::Dictionnaire::ChargerFrancais();
    if (!m_dictionnaire) {
      AfficherMessage(QStringLiteral("Le dictionnaire français est introuvable : la vérification d'orthographe n'est pas "
                                     "possible."),
                      0);
      return;
    }
  }
  const std::optional<QString> contenu = LireContenuApercu();
  if (!contenu) return;
  const Orthographe::Dictionnaire& dico = *m_dictionnaire;
  const Orthographe::Resultat r = Orthographe::Verifier(*contenu, [&dico](const QString& mot) { return dico.Correct(mot); });
  // The checked text is written into the page file that the view shows, so the view has to be
  // reloaded before the marks can be seen.
  if (!PagesModeles::EcrirePageEmail(r.html)) return;
  static_cast<VueMessageDifferee*>(m_vueMessage)->Recharger();
  if (!r.trouve) AfficherMessage(QStringLiteral("Pas d'erreur d'othographe détectée"), 0);
}

void FormEnvoiMail::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // A composer hidden by the program and brought up again starts as a
  // freshly loaded one: the mail before it must not lend it its company,
  // contact or sender.
  if (m_cacheParProgramme) {
    m_cacheParProgramme = false;
    RevenirAuxValeursDeChargement();
  }
}

void FormEnvoiMail::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  // A spontaneous hide comes from the window system, for instance on minimising, and must not
  // reset the fields when the window returns.
  if (!evenement->spontaneous() && !isMinimized()) m_cacheParProgramme = true;
}

void FormEnvoiMail::RevenirAuxValeursDeChargement() {
  // Both numbers go back to Aucun first, since PrendreSocieteAffichee fills only those that hold
  // this value.
  m_numSoc->setText(MailSaisi::Aucun);
  m_numContact->setText(MailSaisi::Aucun);
  PrendreSocieteAffichee();
  m_emetteur->setText(EmetteurDesParametres());
  m_emetteurDesParametres = m_emetteur->text();
}

void FormEnvoiMail::closeEvent(QCloseEvent* evenement) {
  // The send in progress finishes first: its mail and its event belong together.
  if (m_envoiEnCours) {
    // An accepted close would delete the composer while EnvoyerMailSaisi is still running in it.
    evenement->ignore();
    return;
  }
  QWidget::closeEvent(evenement);
}

// --- The editing page ----------------------------------------------------

QString FormEnvoiMail::LireHtmlEditeur() { return EditeurHtml::CkGetHtml(*m_hote, QString::fromLatin1(Noms::Nom)); }

void FormEnvoiMail::SetEditorHtml(const QString& html) {
  // An opener often writes before the page has loaded: the text waits for it.
  if (!m_hote->Pret()) {
    // A second write before the page is ready replaces the first, so only the latest text reaches
    // the editor. The flag is separate from the text so that an empty one is applied too.
    m_htmlEnAttente = html;
    m_htmlAttendu = true;
    return;
  }
  EditeurHtml::CkSetHtml(*m_hote, html, QString::fromLatin1(Noms::Nom));
}

void FormEnvoiMail::PageChargee() {
  // With nothing waiting, the loaded page keeps its own content.
  if (!m_htmlAttendu) return;
  m_htmlAttendu = false;
  // The stored text is emptied as it is handed over; with the flag cleared above, a later load of
  // the page does not write it again.
  EditeurHtml::CkSetHtml(*m_hote, std::exchange(m_htmlEnAttente, QString()), QString::fromLatin1(Noms::Nom));
}

// --- Tool bar --------------------------------------------------------------

void FormEnvoiMail::ImageBouton_Click(int index) {
  switch (index) {
    case 0:
      Fenetres::AuPremierPlan(NomsParametres::FormParametres::Nom);
      Fenetres::Appeler(NomsParametres::FormParametres::Nom, NomsParametres::FormParametres::AfficherParam, 9);
      break;
    case 1:
      EnvoyerMailSaisi();
      break;
    case 2:
      AjouterPJ_Click();
      break;
    case 3:
      InsererSignature();
      break;
    case 4:
      Repondre_Click();
      break;
    case 5:
      BasculerPriorite();
      break;
    default:
      break;
  }
}

void FormEnvoiMail::BasculerPriorite() {
  if (CanalMapi()) return;
  m_hautePriorite = !m_hautePriorite;
  // The highlighted pictures are used directly, because the pointer is on the button when it is
  // clicked.
  MontrerImage(m_boutons[5], m_hautePriorite ? QStringLiteral("MenuMes5valH") : QStringLiteral("MenuMes5vidH"));
}

void FormEnvoiMail::MontrerMailRecu(const QString& page, const QString& emetteur, const QString& sujet) {
  MontrerMessage(page);
  // The received mail's sender stands in this box until Repondre_Click makes it the addressee. As
  // long as it differs from the one the settings gave, AppliquerParametres leaves it alone.
  m_emetteur->setText(emetteur);
  m_sujet->setText(sujet);
}

void FormEnvoiMail::Adresser(const QString& numSoc, const QString& numContact, const QString& destinataire) {
  // An empty contact keeps the present one. A new number also clears m_contactDeLaCarte through
  // textChanged, so that it counts as the opener's choice when a template is merged.
  if (!numContact.isEmpty()) m_numContact->setText(numContact);
  m_numSoc->setText(numSoc);
  m_destinataire->setText(destinataire);
}

void FormEnvoiMail::AdresserContact(const QString& numSoc, const QString& nomContact, const QString& destinataire) {
  m_destinataire->setText(destinataire);
  FocaliserSujet();
  // Here the contact is known by name only; the contact number stays as it was.
  if (auto* nom = findChild<QLineEdit*>(QString::fromLatin1(NomsMail::FormEnvoiMail::BoiteNom))) nom->setText(nomContact);
  m_numSoc->setText(numSoc);
}

void FormEnvoiMail::Rattacher(const QString& numSoc, const QString& numContact) {
  if (!numContact.isEmpty()) m_numContact->setText(numContact);
  m_numSoc->setText(numSoc);
}

void FormEnvoiMail::UtiliserMailSoc_Click() {
  // Written as name<address>. A later change of the settings leaves this choice in place, as it
  // differs from the sender they gave.
  m_emetteur->setText(Principale::Texte(QStringLiteral("RaisonSociale")) + u'<' +
                      Principale::Texte(QStringLiteral("EmailSociete")) + u'>');
}

// --- Sending ---------------------------------------------------------------

QString FormEnvoiMail::Texte(const QLineEdit* boite) const { return boite->text(); }

void FormEnvoiMail::EnvoyerMailSaisi() {
  // One send per composer: a second press while the first waits does nothing.
  if (m_envoiEnCours) return;
  if (!MailSaisi::DestinataireValide(m_destinataire->text())) {
    AfficherMessage(QStringLiteral("Destinataire invalide"), 0);
    m_destinataire->setFocus();
    return;
  }
  // From here on, each early exit with the composer still alive has to pass through FinEnvoi, or
  // the send button would stay disabled. The address check above returns before anything is set.
  m_envoiEnCours = true;
  m_boutons[1]->setEnabled(false);
  setCursor(Qt::WaitCursor);
  const QString dossier = m_file1->Dossier();
  // The attachment folder that cannot even be made is the one error that
  // stops the send before it starts.
  const bool dossierLisible = QDir().mkpath(dossier);
  // The list is read again from the folder, so that the attachments sent are the files found there
  // now.
  m_file1->Rafraichir();
  const QStringList pieces = m_file1->Noms();
  const QString html = MailSaisi::PreparerHtml(LireHtmlEditeur());
  if (!dossierLisible) {
    AfficherMessage(QStringLiteral("Erreur lors de l'envoi"), 0);
    FinEnvoi();
    return;
  }
  // The send takes commas between addresses: "a;b" becomes "a,b". The change is made in the fields
  // themselves, so the journal entry reads the same.
  m_copie->setText(m_copie->text().replace(u';', u','));
  m_copieI->setText(m_copieI->text().replace(u';', u','));
  // Turns null if the composer is deleted during the send; no member may be touched after that.
  const QPointer<FormEnvoiMail> garde(this);
  const bool envoye =
      EnvoyerEmail(m_emetteur->text(), m_destinataire->text(), m_copie->text(), m_copieI->text(), m_sujet->text(),
                   Systeme::HtmlVersTexte(html), html, MailSaisi::ListePiecesJointes(dossier, pieces), m_hautePriorite,
                   m_accuseReception->isChecked(), m_avisLecture->isChecked());
  if (!garde) return;
  // The composer stays open with everything in it, ready for another try.
  if (!envoye) {
    FinEnvoi();
    return;
  }
  MailSaisi::Mail mail{m_destinataire->text(), m_copie->text(), m_copieI->text(), m_sujet->text(), Systeme::HtmlVersTexte(html),
                       pieces};
  const QString numSocEcran = NumSocieteAffichee();
  // The journal's company is worked out from the composer's number and the one on screen. It is
  // written back because ApresEnvoi reads it from the box.
  const qint64 societe = MailSaisi::SocieteDuJournal(m_numSoc->text(), numSocEcran);
  m_numSoc->setText(QString::number(societe));
  // The mail has gone by now, so a journal entry that cannot be written does not turn the send
  // into a failure.
  if (const std::shared_ptr<Base> base = OuvrirBase())
    (void)MailSaisi::EcrireEvenement(*base, societe, MailSaisi::TexteDetail(mail));
  // The follow-up shows the mail on the journal writer's signal.
  hide();
  // Runs while the window is hidden but still alive, as it reads the attachment folder, the
  // company box and the template list.
  ApresEnvoi(pieces);
  // Must come before the closing below: closeEvent refuses as long as m_envoiEnCours is set.
  FinEnvoi();
  if (Fenetres::Instance(QString::fromLatin1(Noms::Nom)) == this) Fenetres::Decharger(QString::fromLatin1(Noms::Nom));
  else close();
}

void FormEnvoiMail::ApresEnvoi(const QStringList& piecesJointes) {
  MailSaisi::ClasserPiecesJointes(m_file1->Dossier(), piecesJointes, NumSocieteAffichee());
  ContexteDeclenchement contexte;
  contexte.numSoc = m_numSoc->text().toLongLong();
  // The contact the company screen shows, when it shows the mail's company.
  if (Contexte::Societe().Montre(contexte.numSoc) && Contexte::Societe().NumContact() > 0)
    contexte.numContact = Contexte::Societe().NumContact();
  const QListWidgetItem* modele = m_listeModeles->currentItem();
  // A current row need not be selected, so both are tested; without a selected template the
  // parameter is empty.
  contexte.parametre = modele && modele->isSelected() ? modele->text().trimmed() : QString();
  DeclencherProcessus(Declencheur::EmissionMail, contexte);
}

void FormEnvoiMail::FinEnvoi() {
  // Undoes together the three things the start of a send sets: the flag, the disabled button and
  // the waiting cursor.
  m_envoiEnCours = false;
  m_boutons[1]->setEnabled(true);
  unsetCursor();
}

// --- Attachments -----------------------------------------------------------

void FormEnvoiMail::AjouterPJ_Click() {
  const QString numSoc = m_numSoc->text().trimmed();
  if (numSoc != MailSaisi::Aucun) {
    bool nombre = false;
    const qint64 n = numSoc.toLongLong(&nombre);
    const QString dossier = Chemins::DossierSociete(n);
    // The company's folder is made on demand. A number that cannot be read or is negative, or a
    // folder that cannot be made, leaves the dialog at the folder used last.
    if (nombre && n >= 0 && QDir().mkpath(dossier)) m_dernierDossier = dossier;
  } else {
    // Without a company the choice starts in the home folder.
    m_dernierDossier = QDir::homePath();
  }
  const QStringList choisis = Choix()(this, m_dernierDossier);
  for (const QString& fichier : choisis) {
    MailSaisi::AjouterFichiers({fichier}, m_file1->Dossier());
    m_file1->Rafraichir();
  }
  DevoilerPiecesJointes();
}

void FormEnvoiMail::DevoilerPiecesJointes() {
  // Nothing to do when the frame is already down or its slide is under way.
  if (EnTwips(m_frame4->y()) >= kSeuilDevoile || m_glissement) return;
  m_glissement = new QPropertyAnimation(m_frame4, "pos", this);
  m_glissement->setStartValue(QPoint(m_frame4->x(), Twips::VersPixels(2820)));
  m_glissement->setEndValue(QPoint(m_frame4->x(), Twips::VersPixels(kHautGlissement)));
  m_glissement->setDuration(270);
  // The height is worked out afresh at each step, so the bottom of the frame stays put while its
  // top descends: in a window of 10000 twips it is 6410 high at 2790 and 5570 high at 3630.
  connect(m_glissement, &QPropertyAnimation::valueChanged, this, [this] { Form_Resize(); });
  m_glissement->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormEnvoiMail::File1_OLEDragDrop(const QMimeData* donnees) {
  if (!donnees || !donnees->hasUrls()) return;
  for (const QUrl& url : donnees->urls()) {
    // Links dragged from a web page name no local file and are passed over.
    if (!url.isLocalFile()) continue;
    MailSaisi::AjouterFichiers({url.toLocalFile()}, m_file1->Dossier());
    m_file1->Rafraichir();
  }
}

void FormEnvoiMail::File1_DblClick() {
  const QListWidgetItem* choisi = m_file1->currentItem();
  if (!choisi) return;
  LanceurCourant().OuvrirAvecBureau(QDir(m_file1->Dossier()).filePath(choisi->text()));
}

void FormEnvoiMail::File1_KeyUp(int touche) {
  const QListWidgetItem* choisi = m_file1->currentItem();
  // Delete removes the file from the attachment folder itself, and the refresh then drops its
  // line. Other keys only refresh the list.
  if (touche == Qt::Key_Delete && choisi) QFile::remove(QDir(m_file1->Dossier()).filePath(choisi->text()));
  m_file1->Rafraichir();
}

void FormEnvoiMail::pjToSend() {
  const QString dossier = Chemins::DossierPiecesMail();
  QDir().mkpath(dossier);
  // Takes over the documents an opener has staged; the target folder is made first, and the list
  // is pointed at it afterwards.
  MailSaisi::RecevoirPreparation(Chemins::DossierPiecesAEnvoyer(), dossier);
  m_file1->DefinirDossier(dossier);
  // A slide still running would go on moving the frame and undo the place set next.
  if (m_glissement) m_glissement->stop();
  m_frame4->move(m_frame4->x(), Twips::VersPixels(kHautPreparation));
  Form_Resize();
}

bool FormEnvoiMail::MontrerMessage(const QString& html) { return PagesModeles::MontrerDansVueMessage(m_vueMessage, html); }

void FormEnvoiMail::FocaliserSujet() {
  if (auto* sujet = findChild<QWidget*>(QString::fromLatin1(NomsMail::FormEnvoiMail::Sujet))) sujet->setFocus();
}
