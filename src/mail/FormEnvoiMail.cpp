#include "mail/FormEnvoiMail.h"

#include "companies/NomsSocietes.h"
#include "core/Chemins.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/DeclenchementProcessus.h"
#include "core/Ecrans.h"
#include "core/Fenetres.h"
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
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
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
constexpr int kSeuilDevoile = 3000;

FormEnvoiMail::ChoixFichiers& Choix() {
  static FormEnvoiMail::ChoixFichiers choix = [](QWidget* parent, const QString& depart) {
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Sélection d'une pièce jointe"), depart,
                                         QStringLiteral("Fichiers (*)"));
  };
  return choix;
}

QRect Place(double gauche, double haut, double largeur, double hauteur) {
  return Twips::Rectangle(gauche, haut, largeur, hauteur);
}

int EnTwips(int pixels) { return Twips::DepuisPixels(pixels); }

// The message view: a light placeholder whose web view is made when an
// opener first names a page through its property "url".
class VueMessageDifferee : public QWidget {
 public:
  explicit VueMessageDifferee(QWidget* parent) : QWidget(parent) { setObjectName(Noms::HTMLED); }

 protected:
  bool event(QEvent* evenement) override {
    if (evenement->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(evenement)->propertyName() == "url")
      Naviguer(property("url"));
    return QWidget::event(evenement);
  }

 private:
  void Naviguer(const QVariant& adresse) {
    const QUrl url = adresse.typeId() == QMetaType::QUrl ? adresse.toUrl() : QUrl::fromUserInput(adresse.toString());
    if (!url.isValid()) return;
    if (!m_vue) {
      PreparerMoteurWeb();
      m_vue = new QWebEngineView(this);
      m_vue->setGeometry(rect());
    }
    m_vue->setUrl(url);
  }
  void resizeEvent(QResizeEvent*) override {
    if (m_vue) m_vue->setGeometry(rect());
  }

  QWebEngineView* m_vue = nullptr;
};

QString FichierImage(const QString& nom) {
  const QString fin = Principale::RatioDPI == u"1" ? QStringLiteral(".bmp") : QStringLiteral("-120.bmp");
  return Principale::CheminInitial + QStringLiteral("/Images/") + nom + fin;
}

void MontrerImage(QLabel* bouton, const QString& nom) {
  const QPixmap image(FichierImage(nom));
  bouton->setProperty("Image", nom);
  if (!image.isNull()) bouton->setPixmap(image);
}

bool CanalMapi() { return Principale::Texte(QStringLiteral("TypeEnvoi")).trimmed() == u"1"; }

QWidget* Fiche() { return Fenetres::Instance(NomsSocietes::FormProspect::Nom); }

QString SocieteAffichee() { return BoitesEcrans::Lire(Fiche(), NomsSocietes::FormProspect::Num).trimmed(); }

}  // namespace

// --- The attachment list ------------------------------------------------------

ListePiecesJointes::ListePiecesJointes(QWidget* parent) : QListWidget(parent) {
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void ListePiecesJointes::DefinirDossier(const QString& dossier) {
  m_dossier = dossier;
  Rafraichir();
}

void ListePiecesJointes::Rafraichir() {
  const QString choisi = currentItem() ? currentItem()->text() : QString();
  clear();
  addItems(MailSaisi::Fichiers(m_dossier));
  const QList<QListWidgetItem*> retrouves = findItems(choisi, Qt::MatchExactly);
  if (!choisi.isEmpty() && !retrouves.isEmpty()) setCurrentItem(retrouves.first());
}

QStringList ListePiecesJointes::Noms() const {
  QStringList noms;
  for (int i = 0; i < count(); ++i) noms << item(i)->text();
  return noms;
}

QStringList ListePiecesJointes::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

void ListePiecesJointes::dragEnterEvent(QDragEnterEvent* evenement) {
  if (evenement->mimeData()->hasUrls()) evenement->acceptProposedAction();
  else evenement->ignore();
}

void ListePiecesJointes::dragMoveEvent(QDragMoveEvent* evenement) {
  if (evenement->mimeData()->hasUrls()) evenement->acceptProposedAction();
  else evenement->ignore();
}

void ListePiecesJointes::dropEvent(QDropEvent* evenement) {
  Q_EMIT FichiersDeposes(evenement->mimeData());
  evenement->acceptProposedAction();
}

void ListePiecesJointes::keyReleaseEvent(QKeyEvent* evenement) {
  QListWidget::keyReleaseEvent(evenement);
  Q_EMIT ToucheRelachee(evenement->key());
}

// --- The composer -------------------------------------------------------------

void FormEnvoiMail::DefinirChoixFichiers(ChoixFichiers choix) { Choix() = std::move(choix); }

FormEnvoiMail::FormEnvoiMail(std::unique_ptr<HoteEditeurHtml> hote, QWidget* parent) : QWidget(parent) {
  setObjectName(Noms::Nom);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Message"));
  m_frame4 = new QFrame(this);
  m_frame4->setObjectName(Noms::Frame4);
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
  m_vueMessage = new VueMessageDifferee(m_frame4);
  m_vueMessage->hide();
  Construire();
  Form_Load();
}

FormEnvoiMail::~FormEnvoiMail() = default;

void FormEnvoiMail::Construire() {
  resize(Twips::VersPixels(13560), Twips::VersPixels(10000));
  setStyleSheet(QStringLiteral("FormEnvoiMail { background: white; }"
                               "QFrame#ShapeListe { background: rgb(233, 239, 248); border: none; }"
                               "QFrame#ShapeCentral { background: rgb(246, 248, 252); border: 1px solid rgb(190, 204, 226); }"
                               "QLabel[etiquette=\"true\"] { color: rgb(51, 85, 170); }"));
  setAutoFillBackground(true);

  m_shapeListe = new QFrame(this);
  m_shapeListe->setObjectName(QStringLiteral("ShapeListe"));
  m_shapeListe->setGeometry(Place(60, 660, 3100, 8000));
  m_shapeCentral = new QFrame(this);
  m_shapeCentral->setObjectName(QStringLiteral("ShapeCentral"));
  m_shapeCentral->setGeometry(Place(3220, 660, 10280, 8000));

  auto etiquette = [this](const QString& nom, const QString& texte, QRect place) {
    auto* l = new QLabel(texte, this);
    l->setObjectName(nom);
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
  for (QLineEdit** cachee : {&m_numSoc, &m_numContact}) {
    *cachee = new QLineEdit(MailSaisi::Aucun, this);
    (*cachee)->hide();
  }
  m_numSoc->setObjectName(Noms::NumSoc);
  m_numContact->setObjectName(Noms::NumContact);
  for (const char* nom : {Noms::BoiteNom, Noms::Prenom}) boite(nom, {})->hide();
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
  m_frame4->raise();
  m_ckEditor->setGeometry(0, 0, Twips::VersPixels(8780), m_frame4->height());
  m_vueMessage->setGeometry(Place(0, 0, 11025, 4680));

  // The tool bar: buttons 1 to 5 from the left, button 0 at the right edge.
  const int gauches[] = {0, 90, 2220, 3615, 5280, 7400};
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
}

void FormEnvoiMail::Form_Load() {
  PlacerSurPrincipale();
  if (auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(m_hote.get()))
    web->Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
  m_hautePriorite = false;
  if (CanalMapi()) {
    m_accuseReception->setEnabled(false);
    MontrerImage(m_boutons[5], QStringLiteral("MenuMes5MAPI"));
  } else {
    MontrerImage(m_boutons[5], QStringLiteral("MenuMes5vid"));
  }
  ChargerImagesBoutons();
  m_utiliserMailSoc->setVisible(!Principale::Texte(QStringLiteral("EmailSociete")).isEmpty());
  PrendreSocieteAffichee();
  m_file1->DefinirDossier(Chemins::DossierPiecesMail());
  if (!MailSaisi::ViderDossier(Chemins::DossierPiecesMail()))
    AfficherMessage(QStringLiteral("Problème de gestion du dossier temporaire"), 0);
  m_file1->Rafraichir();
  m_emetteur->setText(MailSaisi::EmetteurInitial(Principale::Utilisateur(), Principale::Texte(QStringLiteral("MonEmail"))));
  InitListe();
  Form_Resize();
}

void FormEnvoiMail::PlacerSurPrincipale() {
  const QWidget* principale = Fenetres::Instance(QString::fromLatin1(Ecrans::Principale::Nom));
  if (!principale) return;
  const int hauteur = MailSaisi::HauteurComposeur(EnTwips(principale->height()));
  if (hauteur > 0) resize(width(), Twips::VersPixels(hauteur));
  const QRect cadre = principale->geometry();
  move(cadre.left() + cadre.width() / 2 - width() / 2, cadre.top() + cadre.height() / 2 - height() / 2);
}

// A composer the company screen's state fills: the company and contact shown
// when the opener named none.
void FormEnvoiMail::PrendreSocieteAffichee() {
  const QWidget* fiche = Fiche();
  const QString num = BoitesEcrans::Lire(fiche, NomsSocietes::FormProspect::Num);
  const QString contact = BoitesEcrans::Lire(fiche, NomsSocietes::FormProspect::NumContact);
  if (m_numSoc->text() == MailSaisi::Aucun && !num.isEmpty()) m_numSoc->setText(num);
  if (m_numContact->text() == MailSaisi::Aucun && !contact.isEmpty()) m_numContact->setText(contact);
}

void FormEnvoiMail::ChargerImagesBoutons() {
  for (int i = 0; i < 5; ++i) MontrerImage(m_boutons[i], QStringLiteral("MenuMes") + QString::number(i));
}

void FormEnvoiMail::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Form_Resize();
}

void FormEnvoiMail::Form_Resize() {
  if (!m_frame4) return;
  const int h = EnTwips(height());
  const int w = EnTwips(width());
  auto hauteur = [](QWidget* c, int twips) {
    if (twips > 0) c->resize(c->width(), Twips::VersPixels(twips));
  };
  auto largeur = [](QWidget* c, int twips) {
    if (twips > 0) c->resize(Twips::VersPixels(twips), c->height());
  };
  hauteur(m_shapeListe, h - EnTwips(m_shapeListe->y()) - 650);
  hauteur(m_shapeCentral, h - EnTwips(m_shapeCentral->y()) - 650);
  largeur(m_shapeCentral, w - EnTwips(m_shapeCentral->x()) - 60);
  const int central = EnTwips(m_shapeCentral->width());
  hauteur(m_frame4, h - EnTwips(m_frame4->y()) - 800);
  largeur(m_frame4, central - 600);
  largeur(m_ckEditor, central - 1500);
  hauteur(m_ckEditor, EnTwips(m_frame4->height()) + 30);
  hauteur(m_frame2, EnTwips(m_shapeListe->height()) - 600);
  m_listeModeles->setGeometry(0, 0, m_frame2->width(), m_frame2->height() + 2);
  m_boutons[0]->move(Twips::VersPixels(w - EnTwips(m_boutons[0]->width()) - 60), m_boutons[0]->y());
  // The receipt requests stand in the band under the editor.
  const int basCadre = m_frame4->geometry().bottom();
  m_accuseReception->setGeometry(m_frame4->x(), basCadre + Twips::VersPixels(120), Twips::VersPixels(4200),
                                 Twips::VersPixels(300));
  m_avisLecture->setGeometry(m_frame4->x() + Twips::VersPixels(4500), basCadre + Twips::VersPixels(120),
                             Twips::VersPixels(4200), Twips::VersPixels(300));
}

// --- Preparing and showing -------------------------------------------------

void FormEnvoiMail::AfficherRepondre() {
  MailSaisi::ViderDossier(Chemins::DossierPiecesMail());
  m_file1->DefinirDossier(Chemins::DossierPiecesMail());
  QCoreApplication::processEvents();
  InitListe();
  const QString monEmail = Principale::Texte(QStringLiteral("MonEmail"));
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
  if (m_listeModeles->count() > 0) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  QStringList noms;
  {
    Enregistrements lignes = base->OuvrirEnregistrements(
        QStringLiteral("SELECT NomModele FROM Modeles WHERE TypeModele = '0' ORDER BY NomModele"));
    for (; !lignes.EstFin(); lignes.Suivant()) noms << lignes.Texte(QStringLiteral("NomModele"));
  }
  m_listeModeles->addItems(noms);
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
  if (!evenement->spontaneous() && !isMinimized()) m_cacheParProgramme = true;
}

void FormEnvoiMail::RevenirAuxValeursDeChargement() {
  m_numSoc->setText(MailSaisi::Aucun);
  m_numContact->setText(MailSaisi::Aucun);
  PrendreSocieteAffichee();
  m_emetteur->setText(MailSaisi::EmetteurInitial(Principale::Utilisateur(), Principale::Texte(QStringLiteral("MonEmail"))));
}

void FormEnvoiMail::closeEvent(QCloseEvent* evenement) {
  // The send in progress finishes first: its mail and its event belong together.
  if (m_envoiEnCours) {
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
    m_htmlEnAttente = html;
    m_htmlAttendu = true;
    return;
  }
  EditeurHtml::CkSetHtml(*m_hote, html, QString::fromLatin1(Noms::Nom));
}

void FormEnvoiMail::PageChargee() {
  if (!m_htmlAttendu) return;
  m_htmlAttendu = false;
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
    case 5:
      BasculerPriorite();
      break;
    default:
      // 3 (signature) and 4 (reply) come with the templates of the composer.
      break;
  }
}

void FormEnvoiMail::BasculerPriorite() {
  if (CanalMapi()) return;
  m_hautePriorite = !m_hautePriorite;
  MontrerImage(m_boutons[5], m_hautePriorite ? QStringLiteral("MenuMes5valH") : QStringLiteral("MenuMes5vidH"));
}

void FormEnvoiMail::UtiliserMailSoc_Click() {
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
  m_envoiEnCours = true;
  m_boutons[1]->setEnabled(false);
  setCursor(Qt::WaitCursor);
  const QString dossier = m_file1->Dossier();
  // The attachment folder that cannot even be made is the one error that
  // stops the send before it starts.
  const bool dossierLisible = QDir().mkpath(dossier);
  m_file1->Rafraichir();
  const QStringList pieces = m_file1->Noms();
  const QString html = MailSaisi::PreparerHtml(LireHtmlEditeur());
  if (!dossierLisible) {
    AfficherMessage(QStringLiteral("Erreur lors de l'envoi"), 0);
    FinEnvoi();
    return;
  }
  m_copie->setText(m_copie->text().replace(u';', u','));
  m_copieI->setText(m_copieI->text().replace(u';', u','));
  const QPointer<FormEnvoiMail> garde(this);
  const bool envoye =
      EnvoyerEmail(m_emetteur->text(), m_destinataire->text(), m_copie->text(), m_copieI->text(), m_sujet->text(),
                   Systeme::HtmlVersTexte(html), html, MailSaisi::ListePiecesJointes(dossier, pieces), m_hautePriorite,
                   m_accuseReception->isChecked(), m_avisLecture->isChecked());
  if (!garde) return;
  if (!envoye) {
    FinEnvoi();
    return;
  }
  MailSaisi::Mail mail{m_destinataire->text(), m_copie->text(), m_copieI->text(), m_sujet->text(), Systeme::HtmlVersTexte(html),
                       pieces};
  const QString numSocEcran = SocieteAffichee();
  const qint64 societe = MailSaisi::SocieteDuJournal(m_numSoc->text(), numSocEcran);
  m_numSoc->setText(QString::number(societe));
  if (const std::shared_ptr<Base> base = OuvrirBase())
    (void)MailSaisi::EcrireEvenement(*base, societe, MailSaisi::TexteDetail(mail));
  hide();
  if (m_numSoc->text() == numSocEcran) Fenetres::Appeler(NomsSocietes::FormProspect::Nom, NomsSocietes::FormProspect::InitSuivi);
  ApresEnvoi(pieces);
  FinEnvoi();
  if (Fenetres::Instance(QString::fromLatin1(Noms::Nom)) == this) Fenetres::Decharger(QString::fromLatin1(Noms::Nom));
  else close();
}

void FormEnvoiMail::ApresEnvoi(const QStringList& piecesJointes) {
  MailSaisi::ClasserPiecesJointes(m_file1->Dossier(), piecesJointes, SocieteAffichee());
  NumSocProcessus = m_numSoc->text().toLongLong();
  if (Fenetres::EstChargee(NomsSocietes::FormContact::Nom))
    NumContactDeclencheur =
        BoitesEcrans::Lire(Fenetres::Instance(NomsSocietes::FormContact::Nom), NomsSocietes::FormContact::Num).toLongLong();
  const QListWidgetItem* modele = m_listeModeles->currentItem();
  TexteDeclencheur = modele && modele->isSelected() ? modele->text().trimmed() : QString();
  DeclencherProcessus(1, QString());
}

void FormEnvoiMail::FinEnvoi() {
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
    if (nombre && n >= 0 && QDir().mkpath(dossier)) m_dernierDossier = dossier;
  } else {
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
  if (EnTwips(m_frame4->y()) >= kSeuilDevoile || m_glissement) return;
  m_glissement = new QPropertyAnimation(m_frame4, "pos", this);
  m_glissement->setStartValue(QPoint(m_frame4->x(), Twips::VersPixels(2820)));
  m_glissement->setEndValue(QPoint(m_frame4->x(), Twips::VersPixels(kHautGlissement)));
  m_glissement->setDuration(270);
  connect(m_glissement, &QPropertyAnimation::valueChanged, this, [this] { Form_Resize(); });
  m_glissement->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormEnvoiMail::File1_OLEDragDrop(const QMimeData* donnees) {
  if (!donnees || !donnees->hasUrls()) return;
  for (const QUrl& url : donnees->urls()) {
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
  if (touche == Qt::Key_Delete && choisi) QFile::remove(QDir(m_file1->Dossier()).filePath(choisi->text()));
  m_file1->Rafraichir();
}

void FormEnvoiMail::pjToSend() {
  const QString dossier = Chemins::DossierPiecesMail();
  QDir().mkpath(dossier);
  MailSaisi::RecevoirPreparation(Chemins::DossierPiecesAEnvoyer(), dossier);
  m_file1->DefinirDossier(dossier);
  if (m_glissement) m_glissement->stop();
  m_frame4->move(m_frame4->x(), Twips::VersPixels(kHautPreparation));
  Form_Resize();
}
