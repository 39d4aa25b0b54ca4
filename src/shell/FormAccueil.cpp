/*
 * Shows the welcome window over a dark backdrop, with either the guide page or a summary of the
 * user's recent activity. Charger prepares the company screen if needed, sizes and lays out the
 * window, chooses the content, then fades the window and backdrop in together. From construction
 * on, a timer keeps the window at a fixed offset from the main window and in front of it. Closing
 * runs the reverse path through closeEvent and Decharger, which fades out, unloads the backdrop
 * and returns the focus. Both fades process events as they go, so other handlers can run in the
 * middle of them. Positions are computed in twips and converted to pixels when applied.
 */
#include "shell/FormAccueil.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "core/ContexteEcrans.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "reporting/NomsRapports.h"
#include "shell/Attente.h"
#include "shell/BoutonDNL.h"
#include "shell/Installation.h"
#include "shell/LiensGuide.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"
#include "sync/GCalModule.h"
#include "sync/GoogleServices.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTreeWidget>
#include <cmath>

namespace {

const QString kNom = NomsShell::FormAccueil::Nom;
const QString kFond = NomsShell::FormBlack::Nom;
// The value of Principale::EcranEnCours for which this window loads its background picture and, on
// closing, puts the focus in the company search.
constexpr int kEcranSocietes = 1;

// A window colour value &H00BBGGRR.
QColor CouleurVB(quint32 valeur) { return QColor(valeur & 0xFF, (valeur >> 8) & 0xFF, (valeur >> 16) & 0xFF); }

// Takes twips, relative to the control's parent, and sets pixels.
void Placer(QWidget* controle, int gauche, int haut, int largeur, int hauteur) {
  controle->setGeometry(Twips::Rectangle(gauche, haut, largeur, hauteur));
}

QLabel* Libelle(QWidget* parent, const QString& nom, quint32 couleur, const QFont& police, Qt::Alignment alignement,
                const QRect& twips) {
  QLabel* libelle = Controles::NouveauLibelle(parent, nom, CouleurVB(couleur), alignement, police);
  libelle->setWordWrap(true);
  Placer(libelle, twips.x(), twips.y(), twips.width(), twips.height());
  return libelle;
}

QFont Arial(double points) { return Controles::Police(QStringLiteral("Arial"), points); }

QLabel* Image(QWidget* parent, const QString& nom, const QRect& twips) {
  auto* image = new QLabel(parent);
  image->setObjectName(nom);
  Placer(image, twips.x(), twips.y(), twips.width(), twips.height());
  return image;
}

// A picture control takes the size of its picture unless it stretches it; a
// picture that cannot be read leaves the control as it was.
void MettreImage(QLabel* image, const QString& chemin) {
  const QPixmap picture(chemin);
  if (picture.isNull()) return;
  image->setPixmap(picture);
  if (!image->hasScaledContents()) image->resize(picture.size());
}

int EnTwips(int pixels) { return Twips::DepuisPixels(pixels); }

const QString kSocietes = NomsSocietes::FormProspect::Nom;

// An unloaded company screen lists nothing.
bool ListeVide() {
  return !Fenetres::EstChargee(kSocietes) ||
         Fenetres::Demander(kSocietes, NomsSocietes::FormProspect::ListeVide).toBool();
}

// Checks that the company screen is loaded before asking it, and gives an empty text when it is
// not.
QString TexteSocietes(const char* methode) {
  return Fenetres::EstChargee(kSocietes) ? Fenetres::Demander(kSocietes, methode).toString() : QString();
}

// A value that is not a number reads as 0, which Charger treats as no screen yet and answers by
// preparing the company screen.
int EcranEnCours() { return Principale::EcranEnCours.toInt(); }

}  // namespace

// The labels, pictures and browser of the content are children of m_frame1, so hiding that frame
// hides them all, and it must be initialised before them, in the order the members are declared.
// The rectangles are starting positions in twips; Disposer recomputes those that depend on the
// window's size.
FormAccueil::FormAccueil(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      m_image1(Image(this, QStringLiteral("Image1"), QRect(-12, -12, 480, 240))),
      m_label1_0(Libelle(this, QStringLiteral("Label1_0"), 0x00CC7744, Arial(21.75), Qt::AlignLeft | Qt::AlignTop,
                         QRect(285, 345, 2235, 555))),
      m_label1_2(Libelle(this, QStringLiteral("Label1_2"), 0x000040C0, Arial(9.75), Qt::AlignHCenter | Qt::AlignTop,
                         QRect(285, 825, 2235, 270))),
      m_label1_1(Libelle(this, QStringLiteral("Label1_1"), 0x00CC7744, Arial(8.25), Qt::AlignRight | Qt::AlignTop,
                         QRect(150, 1470, 1500, 465))),
      m_titre(Libelle(this, QStringLiteral("Titre"), 0x00EEBBAA, Controles::Police(QStringLiteral("Arial Black"), 14.25),
                      Qt::AlignLeft | Qt::AlignTop, QRect(2640, 420, 5790, 405))),
      m_cadreBlanc(new QFrame(this)),
      m_frame1(new QFrame(this)),
      m_label3(Libelle(m_frame1, QStringLiteral("Label3"), 0x000080FF,
                       Controles::Police(QStringLiteral("Century Gothic"), 24), Qt::AlignLeft | Qt::AlignTop,
                       QRect(420, 180, 3435, 1215))),
      m_imageMeteo(Image(m_frame1, QStringLiteral("ImageMeteo"), QRect(4140, 180, 2370, 1380))),
      m_label5(Libelle(m_frame1, QStringLiteral("Label5"), 0x00808080, Arial(11.25), Qt::AlignLeft | Qt::AlignTop,
                       QRect(450, 1740, 6255, 270))),
      m_label6(Libelle(m_frame1, QStringLiteral("Label6"), 0x000080FF, Arial(9), Qt::AlignLeft | Qt::AlignTop,
                       QRect(465, 2055, 5250, 270))),
      m_label4(Libelle(m_frame1, QStringLiteral("Label4"), 0x00774422, Arial(20.25), Qt::AlignLeft | Qt::AlignTop,
                       QRect(270, 2700, 5835, 495))),
      m_line1(new QFrame(m_frame1)),
      m_astuce(Libelle(m_frame1, QStringLiteral("Astuce"), 0x00774422, Arial(11.25), Qt::AlignLeft | Qt::AlignTop,
                       QRect(300, 3240, 5955, 1695))),
      m_image2(Image(m_frame1, QStringLiteral("Image2"), QRect(4680, 2835, 1020, 315))),
      m_webBrowser1(new NavigateurGuide(m_frame1)),
      m_fermer(new BoutonDNL(this)) {
  setWindowTitle(QStringLiteral("Accueil"));
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, CouleurVB(0x00FAFAFA));
  resize(Twips::VersPixels(10110), Twips::VersPixels(5970));

  // Starting texts: Charger replaces the date, and AfficherResume the trend and the action count.
  // In quick mode the action line keeps the text given here.
  m_label1_0->setText(QStringLiteral("Bienvenue"));
  m_label1_2->setText(QStringLiteral("CRM Brennix"));
  m_label1_1->setText(QStringLiteral("nous sommes le 01/01/2000"));
  m_titre->setText(QStringLiteral("Bienvenue dans Brennix"));
  m_label3->setText(QStringLiteral("Météo de votre activité"));
  m_label5->setText(QStringLiteral("Calcul de tendance sur les actions des 30 derniers jours"));
  m_label6->setText(QStringLiteral("Vous n'avez aucune action programmée pour aujourd'hui"));
  QFont souligne = m_label6->font();
  souligne.setUnderline(true);
  m_label6->setFont(souligne);
  m_label4->setText(QStringLiteral("Le savez-vous ?"));
  // Libelle turns wrapping on for every label; these two captions must stay on one line.
  m_label5->setWordWrap(false);
  m_label6->setWordWrap(false);

  m_cadreBlanc->setObjectName(QStringLiteral("CadreBlanc"));
  m_cadreBlanc->setStyleSheet(QStringLiteral("#CadreBlanc { border: 1px solid %1; }").arg(CouleurVB(0x00AA5533).name()));
  m_frame1->setObjectName(QStringLiteral("Frame1"));
  m_frame1->setAutoFillBackground(true);
  Controles::Colorer(m_frame1, QPalette::Window, Qt::white);
  m_line1->setObjectName(QStringLiteral("Line1"));
  m_line1->setAutoFillBackground(true);
  Controles::Colorer(m_line1, QPalette::Window, CouleurVB(0x00774422));
  // The rule is a filled frame 15 twips high, one pixel at 96 dpi.
  Placer(m_line1, 300, 3180, 6240, 15);

  MettreImage(m_image2, Principale::CheminInitial + QStringLiteral("/Images/Modifier.png"));
  m_image2->setCursor(Qt::PointingHandCursor);
  // A label has no click signal, so eventFilter watches for the mouse release on this picture.
  m_image2->installEventFilter(this);
  // The background goes beneath everything and the browser above the other controls of its frame,
  // so the summary is seen only once the browser is hidden.
  m_image1->lower();
  m_webBrowser1->raise();

  m_fermer->setObjectName(QStringLiteral("Fermer"));
  m_fermer->DefinirLibelle(QStringLiteral("Fermer"));
  Placer(m_fermer, 7035, 5535, 1395, 300);
  // The window goes while its button is still in its click: close after it.
  connect(m_fermer, &BoutonDNL::Click, qApp, [] { QTimer::singleShot(0, &FermerAccueil); });

  // The browser shows itself whenever a page starts to load, which AfficherResume has to undo.
  connect(m_webBrowser1, &NavigateurGuide::DebutTelechargement, m_webBrowser1, &QWidget::show);
  connect(m_webBrowser1, &NavigateurGuide::DocumentComplet, this, &FormAccueil::DocumentComplete);

  // Ten times a second, Epingler puts the window back in its place and in front; the window
  // therefore cannot be moved elsewhere for long.
  m_timer1.setInterval(100);
  connect(&m_timer1, &QTimer::timeout, this, &FormAccueil::Epingler);
  m_timer1.start();
}

// The release of any mouse button counts as a click. The event is not swallowed: the base class
// lets it go on to the picture.
bool FormAccueil::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == m_image2 && evenement->type() == QEvent::MouseButtonRelease) Image2_Click();
  return QWidget::eventFilter(objet, evenement);
}

// The order matters: the company screen is prepared before its texts are read to choose the
// content, and the content is in place before the backdrop and the fade.
void FormAccueil::Charger() {
  Fenetres::Decharger(NomsRapports::FormFiltre::Nom);
  if (EcranEnCours() == 0) PreparerEcranSocietes();
  // The window takes the main window's size divided by 1.8: 1800 by 900 pixels gives 1000 by 500.
  // Without a main window it keeps the constructor's size.
  if (const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom))
    resize(qRound(principale->width() / 1.8), qRound(principale->height() / 1.8));
  // Called directly because Qt holds back the resize event of a hidden window until it is shown.
  Disposer();
  ChargeImageFond();
  Fenetres::AjusterControles(this);
  // Makes the weather picture's area square, from its height.
  m_imageMeteo->resize(m_imageMeteo->height(), m_imageMeteo->height());
  m_label1_1->setText(Traduire(QStringLiteral("Nous sommes le")) + u' ' +
                      QLocale(QLocale::French).toString(Horloge::Aujourdhui(), QStringLiteral("dd MMMM yyyy")));
  // Long month names take a third line in this font.
  m_label1_1->resize(m_label1_1->width(), qMax(m_label1_1->height(), m_label1_1->heightForWidth(m_label1_1->width())));
  // Almost invisible, because AfficherResume shows the window before the fade begins.
  Fenetres::RendreTransparent(this, 3);
  m_contenu = ContenuAccueil::Choisir(EcranEnCours(), TexteSocietes(NomsSocietes::FormProspect::TexteNbContacts),
                                      TexteSocietes(NomsSocietes::FormProspect::RechercheSaisie));
  Afficher(m_contenu);
  PlacerFond();
  ApparaitreEnFondu();
}

void FormAccueil::PreparerEcranSocietes() { Fenetres::Appeler(kSocietes, NomsSocietes::FormProspect::PreparerAccueil); }

void FormAccueil::Afficher(ContenuAccueil::Contenu contenu) {
  switch (contenu) {
    case ContenuAccueil::Contenu::GuideCampagne:
      m_frame1->show();
      Naviguer(Principale::CheminInitial + QStringLiteral("/Guide.html#rB"));
      break;
    case ContenuAccueil::Contenu::Guide:
      AfficherGuide();
      break;
    case ContenuAccueil::Contenu::Resume:
      AfficherResume();
      break;
  }
}

void FormAccueil::AfficherGuide() {
  const bool vide = ListeVide();
  if (vide) {
    // The field is marked only when the company list is empty, and may itself be missing.
    if (ChampParametre* dejaVu = Principale::Champ(QStringLiteral("DejaVu"))) dejaVu->texte = QStringLiteral("Saisie");
  }
  // With an empty company list the guide opens at its top, otherwise at the anchor r0.
  const QString ancre = vide ? QString() : QStringLiteral("#r0");
  m_frame1->show();
  // The first folder that holds the guide wins; Principale::Chemin is tried only when
  // CheminInitial has none. If neither has it, the whole content frame is hidden.
  for (const QString& dossier : {Principale::CheminInitial, Principale::Chemin}) {
    const QString guide = dossier + QStringLiteral("/Guide.html");
    if (!QFileInfo::exists(guide)) continue;
    Naviguer(guide + ancre);
    return;
  }
  m_frame1->hide();
}

void FormAccueil::AfficherResume() {
  m_astuces.Lire(Installation::Fichier(QStringLiteral("tooltips.txt")));
  m_webBrowser1->hide();
  show();
  // Lets the window paint before the database is read, which may take time.
  QCoreApplication::processEvents();
  // Stays at four zeros in quick mode, without a database, or when NePasExecuterProcessus is
  // ticked; the trend is then computed from those zeros.
  std::array<int, 4> semaines{};
  if (Principale::Coche(QStringLiteral("ModeRapide")) != 1) {
    const std::shared_ptr<Base> base = OuvrirBase();
    const QString utilisateur = Principale::Utilisateur();
    // A missing database and a count that fails both read as no action for today.
    const int actions = base ? ContenuAccueil::CompterActionsDuJour(*base, utilisateur, Horloge::Aujourdhui()).value_or(0) : 0;
    const ContenuAccueil::ActionsDuJour legende = ContenuAccueil::LegendeActions(actions);
    m_label6->setText(legende.legende);
    QFont police = m_label6->font();
    police.setUnderline(legende.souligne);
    m_label6->setFont(police);
    if (base && Principale::Coche(QStringLiteral("NePasExecuterProcessus")) != 1)
      semaines = ContenuAccueil::CompterSemaines(*base, utilisateur, Horloge::Maintenant());
  }
  const ContenuAccueil::Tendance tendance = ContenuAccueil::CalculerTendance(semaines);
  // An empty picture name leaves the present weather picture as it is.
  if (!tendance.image.isEmpty()) MettreImage(m_imageMeteo, Installation::Fichier(QStringLiteral("Images/") + tendance.image));
  m_label5->setText(tendance.legende);
  // The current second, 0 to 59, picks the tip, so reopening the window usually shows another one.
  m_astuce->setText(m_astuces.DuMoment(Horloge::Maintenant().time().second()));
  // Hidden a second time, since a page that started to load while events were processed would have
  // shown the browser again over the summary.
  m_webBrowser1->hide();
}

void FormAccueil::PlacerFond() {
  QWidget* noir = Fenetres::Charger(kFond);
  if (!noir) return;
  // The backdrop starts 50 twips to the left and 100 above, and being 370 wider and 300 higher, it
  // reaches 320 past the right edge and 200 below. Epingler later moves it to 100 on the left.
  noir->setGeometry(x() - Twips::VersPixels(50), y() - Twips::VersPixels(100), width() + Twips::VersPixels(370),
                    height() + Twips::VersPixels(300));
  // The backdrop starts at the lowest visible alpha, and ApparaitreEnFondu raises it from there.
  Fenetres::RendreTransparent(noir, 1);
  Fenetres::AuPremierPlan(kFond);
  // Must follow the raising of the backdrop, or the backdrop would cover the window.
  raise();
  activateWindow();
  noir->setVisible(true);
}

void FormAccueil::ApparaitreEnFondu() {
  // Over a remote connection the window appears opaque at once, without a loop of repaints.
  if (!Attente::ALaConsole()) {
    Fenetres::RendreTransparent(this, 255);
    setVisible(true);
    return;
  }
  for (int alpha = 0; alpha <= 255; alpha += 15) {
    Fenetres::RendreTransparent(this, static_cast<quint8>(alpha));
    // The backdrop stays at a third of the window's alpha, so it ends at 85 when the window
    // reaches 255. It is looked up again at each step because the events processed in between may
    // have unloaded it.
    if (QWidget* noir = Fenetres::Instance(kFond)) Fenetres::RendreTransparent(noir, static_cast<quint8>(alpha / 3));
    setVisible(true);
    Attente::Patienter(25);
    QCoreApplication::processEvents();
  }
  // The page lays itself out again at the window's final size.
  m_webBrowser1->resize(m_webBrowser1->width() + 1, m_webBrowser1->height());
  // Events are processed after each of the two resizes, so that they are handled separately;
  // together they would leave the size unchanged. The browser ends at its former width.
  QCoreApplication::processEvents();
  m_webBrowser1->resize(m_webBrowser1->width() - 1, m_webBrowser1->height());
  QCoreApplication::processEvents();
}

void FormAccueil::ChargeImageFond() {
  if (EcranEnCours() != kEcranSocietes) return;
  MettreImage(m_image1, Principale::CheminInitial + QStringLiteral("/Images/FondAccueilBX.jpg"));
}

void FormAccueil::Disposer() {
  const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
  std::optional<QSize> taillePrincipale;
  if (principale) taillePrincipale = QSize(EnTwips(principale->width()), EnTwips(principale->height()));
  // The limits are worked out in twips, with no main window size passed when there is none.
  const QSize taille = ContenuAccueil::LimiterTaille(QSize(EnTwips(width()), EnTwips(height())), taillePrincipale);
  const QSize pixels(Twips::VersPixels(taille.width()), Twips::VersPixels(taille.height()));
  // Resizing a visible window calls Disposer again through resizeEvent; the comparison ends that
  // recursion once the size is the wanted one.
  if (size() != pixels) resize(pixels);
  const int W = taille.width();
  const int H = taille.height();
  // The frame leaves 2496 twips on the left, 400 on the right, 360 above and 700 below. At the
  // constructor's 10110 by 5970 it measures 7214 by 4910, and the inner frame 7184 by 4880.
  const int cadreL = W - 400 - 2496;
  const int cadreH = H - 700 - 360;
  Placer(m_cadreBlanc, 2496, 360, cadreL, cadreH);
  const int frameL = cadreL - 30;
  const int frameH = cadreH - 30;
  Placer(m_frame1, 2505, 375, frameL, frameH);
  m_astuce->resize(Twips::VersPixels(frameL - 600), m_astuce->height());
  m_line1->resize(Twips::VersPixels(frameL - 400 - 300), m_line1->height());
  m_label3->resize(Twips::VersPixels(frameL / 1.7), m_label3->height());
  // Keeps 200 twips between the picture and the frame's right edge: for a frame of 7184 and a
  // picture of 2370, the left is 4614.
  m_imageMeteo->move(Twips::VersPixels(frameL - EnTwips(m_imageMeteo->width()) - 200), m_imageMeteo->y());
  // Larger than its parent frame on all four sides, so the browser's own edges are cut off by the
  // frame.
  Placer(m_webBrowser1, -45, -30, frameL + 60, frameH + 60);
  m_fermer->move(Twips::VersPixels(W - EnTwips(m_fermer->width()) - 400), Twips::VersPixels(H - 600));
  m_image2->move(Twips::VersPixels(frameL - 1500), m_image2->y());
  // The backdrop first, then the window, which keeps the window on top of it.
  if (QWidget* noir = Fenetres::Instance(kFond)) noir->raise();
  raise();
}

void FormAccueil::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

// Called by the timer to follow the main window, and does nothing without one. The place is
// counted from the outer frame, borders included.
void FormAccueil::Epingler() {
  const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
  if (!principale) return;
  const QRect exterieur = principale->frameGeometry();
  // Half the difference between outer and client width is one side border: 16 pixels more, at 15
  // twips each, give 120 twips.
  const int bord = EnTwips(exterieur.width() - principale->width()) / 2;
  const int haut = ContenuAccueil::DecalageHaut(EstProgramData(), Environnement::AppData());
  move(Twips::VersPixels(EnTwips(exterieur.x()) + 4110 + bord), Twips::VersPixels(EnTwips(exterieur.y()) + haut + bord));
  if (QWidget* noir = Fenetres::Instance(kFond)) {
    noir->setGeometry(x() - Twips::VersPixels(100), y() - Twips::VersPixels(100), width() + Twips::VersPixels(370),
                      height() + Twips::VersPixels(300));
  }
  raise();
}

void FormAccueil::Naviguer(const QString& adresse) {
  // Addresses that already carry one of these schemes go through untouched; anything else is taken
  // as a file path.
  if (adresse.startsWith(QStringLiteral("about:")) || adresse.startsWith(QStringLiteral("file:"))) {
    m_webBrowser1->setSource(QUrl(adresse));
    return;
  }
  const qsizetype diese = adresse.indexOf(u'#');
  // The anchor is split off first, because fromLocalFile would take the # as part of the file
  // name. A path ending in Guide.html#r0 becomes the file Guide.html with the fragment r0.
  QUrl url = QUrl::fromLocalFile(diese < 0 ? adresse : adresse.left(diese));
  if (diese >= 0) url.setFragment(adresse.mid(diese + 1));
  m_webBrowser1->setSource(url);
}

// Unlike AfficherGuide, looks in CheminInitial alone and does not check that the file exists.
void FormAccueil::MontrerGuide(const QString& ancre) {
  m_frame1->show();
  QUrl page = QUrl::fromLocalFile(Principale::CheminInitial + QStringLiteral("/Guide.html"));
  page.setFragment(ancre);
  m_webBrowser1->setSource(page);
}

void FormAccueil::RechargerPage() {
  const QUrl adresse = m_webBrowser1->source();
  // Leaves an empty or blank page alone: about:blank has 11 characters.
  if (adresse.toString().size() <= 15) return;
  // Passing through the blank page makes the second call a real change of address, so the page is
  // read again.
  m_webBrowser1->setSource(QUrl(QStringLiteral("about:blank")));
  m_webBrowser1->setSource(adresse);
}

QString FormAccueil::AdresseNavigateur() const { return m_webBrowser1->Adresse(); }

void FormAccueil::Image2_Click() {
  // The same file AfficherResume takes its tips from, so an edit shows the next time the summary
  // is built.
  LanceurCourant().OuvrirAvecBureau(Installation::Fichier(QStringLiteral("tooltips.txt")));
}

// The guide's links act through the address of the page they load: one that carries a code
// triggers an action, and one without a code is ordinary browsing.
void FormAccueil::DocumentComplete(const QString& adresse) {
  const std::optional<QString> code = LiensGuide::Code(adresse);
  if (!code) return;
  switch (LiensGuide::ActionDuCode(*code)) {
    case LiensGuide::Action::OuvrirEcran:
      LiensGuide::OuvrirEcran(*code);
      // Deferred to the event loop because this runs inside the browser's signal, and unloading
      // the window here could destroy the browser in the middle of it. The function captures
      // nothing, so it does not depend on this window still existing.
      QTimer::singleShot(0, [] { Fenetres::Decharger(kNom); });
      break;
    case LiensGuide::Action::ImporterExemple:
      // Deferred for the same reason; the welcome window is not unloaded here.
      QTimer::singleShot(0, [] { LiensGuide::ImporterExemple(); });
      break;
    case LiensGuide::Action::Aucune:
      break;
  }
}

void FormAccueil::closeEvent(QCloseEvent* evenement) {
  evenement->accept();
  // Decharger processes events during its fade, so a second close can arrive meanwhile; the flag
  // makes the closing work run once.
  if (m_decharge) return;
  m_decharge = true;
  // While the program is ending, skips the fade and the calls to the other screens.
  if (Principale::Terminer == 1) return;
  Decharger();
}

void FormAccueil::Decharger() {
  // Read once before the fade, so that every step of it works from the same answer.
  const bool vide = ListeVide();
  if (Attente::ALaConsole()) {
    // Shown before the fade starts, since DisparaitreEnFondu passes its alpha on to this notice at
    // each step.
    if (vide) Fenetres::Appeler(kSocietes, NomsSocietes::FormProspect::MontrerBaseVide);
    DisparaitreEnFondu(vide);
  }
  // The main window is activated before the focus is put in the company search below, which would
  // otherwise go to a window that is not active.
  if (QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom)) {
    principale->raise();
    principale->activateWindow();
  }
  Fenetres::Decharger(kFond);
  if (EcranEnCours() == kEcranSocietes) {
    Fenetres::Appeler(kSocietes, NomsSocietes::FormProspect::FocaliserRecherche);
  }
}

void FormAccueil::DisparaitreEnFondu(bool listeVide) {
  // Runs from 255 down to 15 and does not reach 0; the window disappears when the close completes.
  for (int alpha = 255; alpha >= 15; alpha -= 15) {
    Fenetres::RendreTransparent(this, static_cast<quint8>(alpha));
    // Halves go to the even number: 210 gives 52, 150 gives 38.
    if (QWidget* noir = Fenetres::Instance(kFond))
      Fenetres::RendreTransparent(noir, static_cast<quint8>(std::nearbyint(alpha / 4.0)));
    setVisible(true);
    Attente::Patienter(25);
    QCoreApplication::processEvents();
    // With an empty company list, the company screen's notice follows the same alpha as this
    // window.
    if (!listeVide) continue;
    Fenetres::Appeler(kSocietes, NomsSocietes::FormProspect::EstomperInfoVide, alpha);
  }
}

// Unloads the window first, then starts the calendar synchronisation if the SyncGCal table exists
// and the Google account option is ticked. In all other cases closing ends there.
void FermerAccueil() {
  Fenetres::Decharger(kNom);
  if (!TableExiste(QStringLiteral("SyncGCal")) || Principale::Coche(QStringLiteral("UseGoogleAccount")) != 1) return;
  // The renewal answers later: the calendar is looked for once it has.
  ApresJetonGoogle([] {
    // The calendar's identifier is read when the renewal answers, not when the window closes. If
    // the calendar is not found, the user gets a message and nothing is synchronised.
    if (ListerAgendasGoogle(Contexte::Parametres().agendaId)) SynchroAgendaGoogle();
    else AfficherMessage(QStringLiteral("L'agenda google n'a pas été trouvé"), 0);
  });
}
