/*
 * Builds the bar at the foot of the main window and drives its picture buttons, status line and
 * shared feed box. A changed text lights the status line through InfoSysteme_Change, and
 * Timer1_Timer fades it and the feed box. Rafraichissement_Timer reads the feed file when its date
 * has changed and hands the last entry to MontrerEntree; EcrireLog writes to the same file and
 * notes its new date in m_dateFil, which both share. The colour of the feed box is state as well,
 * since the poll waits until it is white. Mouse events on the pictures arrive through eventFilter.
 */
#include "shell/FormBasDePage.h"

#include <QFontMetrics>

#include "mail/NomsMail.h"
#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Fenetres.h"
#include "core/FilPartage.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Notificateur.h"
#include "core/Traduction.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "platform/Twips.h"
#include "reporting/NomsRapports.h"
#include "shell/FormNewPop.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

namespace {

// Both limits are in bytes. EcrireLog deletes a feed file above 10000 before it writes; the poll
// deletes one above 3000 after showing its newest entry.
constexpr qint64 kTailleMaxFil = 10000;
constexpr qint64 kTailleMaxLu = 3000;
constexpr int kIntervallePoll = 2000;
// In milliseconds, like its neighbours: with ModeRapide ticked the feed is read every 5 seconds
// instead of every 2.
constexpr int kIntervallePollRapide = 5000;
constexpr int kIntervalleFondu = 1000;

// Must stay equal to the first colour of kFondu. A field lit in a colour outside that table would
// never fade, and the poll, which waits for a white feed box, would stop reading.
const QColor kSurbrillance(255, 153, 17);
const QRect kBoutons[] = {Twips::Rectangle(15, 15, 450, 420), Twips::Rectangle(1875, 15, 630, 420),
                          Twips::Rectangle(3765, 15, 420, 435), Twips::Rectangle(5355, 15, 420, 435)};
// In twips; at 15 twips to a pixel this is 1200 pixels. A main window of exactly this width still
// gets the agenda in the quick panel; only a wider one can have it beside FormProspect.
constexpr int kLargeurAgenda = 18000;
const QString kPanneau = NomsShell::FormPopMenu::Nom;
const QString kTchat = NomsMail::FormTchat::Nom;
const QString kMessagerie = NomsMail::FormMessagerie::Nom;
const QString kRapports = NomsRapports::FormReporting::Nom;
const QString kAgenda = NomsAgenda::FormListeActions::Nom;

// The quick panel opened afresh on a page.
void OuvrirPanneau(int page) {
  // A panel already open is unloaded first, so the page opens on a new one. If loading fails,
  // OuvrirPage is not called.
  Fenetres::Decharger(kPanneau);
  if (Fenetres::Charger(kPanneau)) Fenetres::Appeler(kPanneau, NomsShell::FormPopMenu::OuvrirPage, page);
}

// The inbox in its normal window state, the folder of the list opened and
// scrolled into view; the calls close the mail folder.
void DeplierMessagerie(const QString& cle) {
  QWidget* messagerie = Fenetres::AuPremierPlan(kMessagerie);
  if (messagerie == nullptr) return;
  Fenetres::Enveloppe(kMessagerie)->showNormal();
  Fenetres::Appeler(kMessagerie, NomsMail::FormMessagerie::OuvrirDossier, cle);
}

// The width includes the window frame. A missing window counts as 0 twips, which sends the agenda
// button to the quick panel.
int LargeurTwips(const QWidget* fenetre) { return fenetre == nullptr ? 0 : Twips::DepuisPixels(fenetre->frameGeometry().width()); }

// Buttons 0 and 1 lead to the mail, which the file NoEmails.txt in the
// install folder switches off.
bool Refuse(int n) {
  // Buttons 2 and 3 pass without a look at the disk. For 0 and 1 the mere presence of the file
  // counts, not its content. On true the user has already been told, and the caller must stop.
  if (n > 1 || !QFileInfo::exists(Principale::CheminInitial + QStringLiteral("/NoEmails.txt"))) return false;
  AfficherMessage(QStringLiteral("Vous n'avez pas accès à cette fonctionnalité"), 0);
  return true;
}
// This colour is not a starting colour in kFondu, so the status line keeps it until its first text
// lights it.
const QColor kFondInitial(255, 224, 192);

// The fade, from the highlight to white, one step a tick.
const QColor kFondu[][2] = {
    {QColor(255, 153, 17), QColor(255, 153, 51)},   {QColor(255, 153, 51), QColor(255, 170, 85)},
    {QColor(255, 170, 85), QColor(255, 187, 153)},  {QColor(255, 187, 153), QColor(255, 221, 187)},
    {QColor(255, 221, 187), QColor(255, 238, 221)}, {QColor(255, 238, 221), QColor(255, 255, 255)},
};

QColor Fond(const QWidget& champ, QPalette::ColorRole role) { return champ.palette().color(role); }

void Estomper(QWidget* champ, QPalette::ColorRole role) {
  const QColor actuelle = Fond(*champ, role);
  const QColor suivante = FormBasDePage::CouleurEstompee(actuelle);
  // At the end of the fade a colour is its own successor, so the palette is not set again on each
  // tick.
  if (suivante != actuelle) Controles::Colorer(champ, role, suivante);
}

}  // namespace

FormBasDePage::FormBasDePage(QWidget* parent)
    : QWidget(parent),
      m_titreInfo(new QLabel(QStringLiteral("Informations système"), this)),
      m_infoSysteme(new QLineEdit(this)),
      m_fil(new QLabel(this)),
      m_timer1(new QTimer(this)) {
  setFixedHeight(Twips::VersPixels(HauteurTwips));
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, Qt::white);

  m_titreInfo->setObjectName(QStringLiteral("MenuDetail4"));
  m_titreInfo->setFont(Controles::Police(QStringLiteral("Arial"), 6.75));
  m_titreInfo->setGeometry(Twips::Rectangle(7260, 30, 2160, 210));
  m_titreInfo->setAttribute(Qt::WA_TransparentForMouseEvents);

  m_infoSysteme->setObjectName(QStringLiteral("InfoSysteme"));
  m_infoSysteme->setReadOnly(true);
  m_infoSysteme->setFrame(false);
  m_infoSysteme->setFont(Controles::Police(QStringLiteral("Arial"), 9.75));
  m_infoSysteme->setGeometry(Twips::Rectangle(7230, 225, 2505, 315));
  Controles::Colorer(m_infoSysteme, QPalette::Base, kFondInitial);
  // The light hangs on the change of text, so AfficherInfo and DefinirInfoSysteme both trigger it.
  // Setting the same text again sends no textChanged, and a repeated notice does not light up
  // anew.
  connect(m_infoSysteme, &QLineEdit::textChanged, this, [this] { InfoSysteme_Change(); });

  m_fil->setObjectName(QStringLiteral("Log"));
  m_fil->setGeometry(Twips::Rectangle(10605, 30, 3960, 495));
  m_fil->setAutoFillBackground(true);
  m_fil->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_fil->setFont(Controles::Police(QStringLiteral("Arial"), 9));
  // White from the start lets the first poll read the file. As m_dateFil is still empty then, an
  // existing feed shows its last entry.
  Controles::Colorer(m_fil, QPalette::Window, Qt::white);
  Controles::Colorer(m_fil, QPalette::WindowText, QColor(0, 85, 160));
  m_fil->setText(QStringLiteral("Bonjour\r\n"));
  m_fil->installEventFilter(this);

  for (int n = 0; n < 4; ++n) {
    auto* bouton = new QLabel(this);
    bouton->setObjectName(QStringLiteral("ImageBDP%1").arg(n));
    bouton->setGeometry(kBoutons[n]);
    // Without tracking, moves would arrive only while a mouse button is held down.
    bouton->setMouseTracking(true);
    bouton->installEventFilter(this);
    m_boutons.at(n) = bouton;
  }
  m_dialogue = new QLabel(QStringLiteral("Dialogue en direct"), this);
  m_dialogue->setObjectName(QStringLiteral("MenuDetail20"));
  m_dialogue->setFont(Controles::Police(QStringLiteral("Arial"), 8.25));
  m_dialogue->setWordWrap(true);
  m_dialogue->setGeometry(Twips::Rectangle(9840, 45, 735, 435));
  m_image5 = new QLabel(this);
  m_image5->setObjectName(QStringLiteral("Image5"));
  m_image5->setGeometry(Twips::Rectangle(14640, 30, 555, 450));
  m_image5->installEventFilter(this);
  m_line2 = new QWidget(this);
  m_line2->setAutoFillBackground(true);
  Controles::Colorer(m_line2, QPalette::Window, QColor(102, 136, 221));
  m_line1 = new QWidget(this);
  m_line1->setAutoFillBackground(true);
  Controles::Colorer(m_line1, QPalette::Window, Qt::white);

  m_timer1->setInterval(kIntervalleFondu);
  connect(m_timer1, &QTimer::timeout, this, &FormBasDePage::Timer1_Timer);
  m_timer1->start();

  m_rafraichissement = new QTimer(this);
  const auto intervalle = [] {
    return Principale::Coche(QStringLiteral("ModeRapide")) == 1 ? kIntervallePollRapide : kIntervallePoll;
  };
  m_rafraichissement->setInterval(intervalle());
  // The fast mode, once saved, spaces the reading of the feed at once.
  connect(&Notificateur::Instance(), &Notificateur::ParametresModifies, m_rafraichissement,
          [this, intervalle] { m_rafraichissement->setInterval(intervalle()); });
  connect(m_rafraichissement, &QTimer::timeout, this, &FormBasDePage::Rafraichissement_Timer);
  m_rafraichissement->start();
  // Loaded again after the start-up, the bar knows where its pictures lie.
  if (!Principale::CheminInitial.isEmpty()) ChargerImages();
}

void FormBasDePage::ChargerImages() {
  for (int n = 0; n < 4; ++n) ChargerImage(n, false);
  m_image5->setPixmap(Controles::Image(QStringLiteral("Tchat.png")));
}

// The pictures of the install folder all lie in its Images folder, whose
// name is spelt so wherever file names are told apart by case.
QString FormBasDePage::FichierImage(int n, bool survole) {
  // For button 2 highlighted, a ratio of "1" gives MenuBDP2H.bmp and any other ratio
  // MenuBDP2H-120.bmp.
  const QString fin = Principale::RatioDPI == u"1" ? QStringLiteral(".bmp") : QStringLiteral("-120.bmp");
  return Principale::CheminInitial + QStringLiteral("/Images/MenuBDP") + QString::number(n) +
         (survole ? QStringLiteral("H") : QString()) + fin;
}

void FormBasDePage::ChargerImage(int n, bool survole) {
  // A picture that cannot be read leaves the button as it was.
  const QPixmap image(FichierImage(n, survole));
  if (!image.isNull()) m_boutons.at(n)->setPixmap(image);
}

void FormBasDePage::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // The extra 100 twips carry m_line2 past the right edge. The white m_line1 goes no further than
  // 10620 twips, about where the feed box begins (10605).
  const int fin = Twips::DepuisPixels(width()) + 100;
  m_line2->setGeometry(Twips::Rectangle(-15, 0, fin + 15, 15));
  m_line1->setGeometry(Twips::Rectangle(-30, 15, qMin(fin, 10620) + 30, 15));
  const QRect fil = m_fil->geometry();
  // The feed box ends 900 twips before the right edge and Image5 starts 800 before it, which
  // leaves a gap of 100. On a narrow bar qMax stops the size from going negative.
  m_fil->resize(qMax(0, width() - fil.left() - Twips::VersPixels(900)), qMax(0, height() - Twips::VersPixels(30)));
  m_image5->move(width() - Twips::VersPixels(800), m_image5->y());
}

bool FormBasDePage::eventFilter(QObject* objet, QEvent* evenement) {
  const auto type = evenement->type();
  if (objet == m_image5 || objet == m_fil) {
    // The filter only watches: it returns false, so the labels still receive their events.
    if (type == QEvent::MouseButtonRelease) Image5_Click();
    return false;
  }
  for (int n = 0; n < 4; ++n) {
    if (objet != m_boutons.at(n)) continue;
    // The release that ends a double click is no second click.
    if (type == QEvent::MouseButtonRelease && !std::exchange(m_apresDoubleClic, false)) ImageBDP_Click(n);
    // A double click arrives as press, release, double-click, release. The first release has
    // already run ImageBDP_Click; the flag set here makes the last one pass without a second
    // click. Only a release clears it, as other events never reach the exchange.
    if (type == QEvent::MouseButtonDblClick) {
      m_apresDoubleClic = true;
      ImageBDP_DblClick(n);
    }
    if (type == QEvent::MouseMove || type == QEvent::Enter) ImageBDP_MouseMove(n);
  }
  return false;
}

void FormBasDePage::ImageBDP_MouseMove(int n) {
  // Moves come in a stream, so pictures are loaded only when the button changes. With -1 no button
  // is remembered, and none is put back to normal.
  if (n == m_boutonSurvole) return;
  ChargerImage(n, true);
  if (m_boutonSurvole >= 0) ChargerImage(m_boutonSurvole, false);
  m_boutonSurvole = n;
}

void FormBasDePage::ImageBDP_Click(int n) {
  if (Refuse(n)) return;
  switch (n) {
    case 0: OuvrirPanneau(13); break;
    case 1: OuvrirPanneau(11); break;
    case 2: {
      QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
      if (LargeurTwips(principale) <= kLargeurAgenda || Fenetres::FormChargee(kAgenda)) {
        OuvrirPanneau(12);
        break;
      }
      // Both windows must be loaded before their widths are read. With a main window of 20000
      // twips and an agenda of 6000, FormProspect gets 20000 - 6000 - 200 = 13800.
      Fenetres::Decharger(kPanneau);
      Fenetres::AuPremierPlan(NomsSocietes::FormProspect::Nom);
      Fenetres::Charger(kAgenda);
      QWidget* prospect = Fenetres::Enveloppe(NomsSocietes::FormProspect::Nom);
      QWidget* agenda = Fenetres::Enveloppe(kAgenda);
      if (prospect != nullptr && agenda != nullptr) {
        prospect->resize(Twips::VersPixels(LargeurTwips(principale) - LargeurTwips(agenda) - 200), prospect->height());
      }
      Principale::DefinirEcranEnCours(QStringLiteral("1"));
      Fenetres::AuPremierPlan(kAgenda);
      break;
    }
    default:
      Fenetres::Decharger(kPanneau);
      // The current screen is changed only if the reports came up.
      if (Fenetres::AuPremierPlan(kRapports)) Principale::DefinirEcranEnCours(QStringLiteral("9"));
  }
}

// The single click has run first, so for buttons 0 and 1 the quick panel was requested before the
// mail window is brought forward.
void FormBasDePage::ImageBDP_DblClick(int n) {
  if (Refuse(n)) return;
  switch (n) {
    case 0:
    case 1:
      DeplierMessagerie(n == 0 ? QStringLiteral("Messages reçus") : QStringLiteral("Appels reçus"));
      break;
    case 2: OuvrirPanneau(12); break;
    default: Fenetres::AuPremierPlan(kRapports);
  }
}

void FormBasDePage::Image5_Click() {
  if (QWidget* tchat = Fenetres::AuPremierPlan(kTchat)) tchat->show();
}

// The box holds the translated text, so DernierFil can differ from the line in the file.
void FormBasDePage::DefinirFil(const QString& texte) { m_fil->setText(Traduire(texte)); }

QString FormBasDePage::CheminFil() { return FilPartage::Chemin(); }

QString FormBasDePage::DateDuFil() { return FilPartage::DateDuFil(); }

QColor FormBasDePage::FondFil() const { return Fond(*m_fil, QPalette::Window); }

QString FormBasDePage::DernierFil() const { return m_fil->text(); }

void FormBasDePage::EcrireLog(const QString& texte) {
  QString message = texte;
  message.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
  // At 14:05, for a user with the initials AB, "Hello" becomes "14:05 AB : Hello".
  const QString ligne = Horloge::Maintenant().toString(QStringLiteral("HH:mm")) + u' ' +
                        TraitementChaines::Initiales(Principale::Utilisateur()) + QStringLiteral(" : ") + message;
  const QString fil = CheminFil();
  if (QFileInfo(fil).size() > kTailleMaxFil) QFile::remove(fil);
  // After a failed write the box and m_dateFil stay as they were, so the box never shows a line
  // that was not stored.
  if (!Fichiers::EcrireFichier(fil, ligne, 1)) return;
  DefinirFil(ligne);
  // The bar's own line is no news at the next poll.
  m_dateFil = DateDuFil();
}

void FormBasDePage::Rafraichissement_Timer() {
  // Forgetting the hovered button makes the next move over any button load its highlighted picture
  // again, even over the same one.
  m_boutonSurvole = -1;
  // While the box is still fading nothing is read, so a new entry cannot replace one that has just
  // lit up.
  if (Principale::EstInstanceAuto() || FondFil().rgb() != QColor(Qt::white).rgb()) return;
  const QString fil = CheminFil();
  if (!QFileInfo::exists(fil)) return;
  const QString date = DateDuFil();
  if (date != m_dateFil) {
    m_dateFil = date;
    const QString contenu = Fichiers::LireFichier(fil);
    const qsizetype fin = contenu.lastIndexOf(QStringLiteral("\r\n"));
    // Only the text after the last line break counts: in "a\r\nb" the break is at 1, and mid(3)
    // gives "b".
    const QString derniere = fin < 0 ? contenu : contenu.mid(fin + 2);
    Controles::Colorer(m_fil, QPalette::Window, kSurbrillance);
    const QStringList entrees = FilPartage::Entrees(derniere);
    // last() needs a list that is not empty, so Entrees has to give at least one entry even for an
    // empty line.
    MontrerEntree(entrees.last());
    // An empty entry leaves the box blank and skips the size check; a later poll that finds the
    // date unchanged and the box white makes it.
    if (entrees.last().isEmpty()) return;
  }
  if (QFileInfo(fil).size() > kTailleMaxLu) QFile::remove(fil);
}

void FormBasDePage::MontrerEntree(const QString& entree) {
  DefinirFil(entree);
  const FilPartage::Entree analyse = FilPartage::Analyser(entree);
  const QString utilisateur = Principale::Utilisateur();
  // The text is already in the box here. An entry for this user calls up the chat, one bearing
  // this user's own initials stays visible, and one between two others is wiped. None of them goes
  // on to the toast.
  if (analyse.adressee) {
    if (analyse.destinataire == utilisateur) {
      Fenetres::AuPremierPlan(NomsMail::FormTchat::Nom);
    } else if (analyse.initiales != TraitementChaines::Initiales(utilisateur)) {
      m_fil->clear();
    }
    return;
  }
  if (!entree.contains(u'!')) return;
  auto* pop = qobject_cast<FormNewPop*>(Fenetres::Charger(NomsShell::FormNewPop::Nom));
  if (pop == nullptr) return;
  pop->Message()->setText(entree);
  Controles::Colorer(pop->Message(), QPalette::WindowText, Qt::white);
}

QString FormBasDePage::InfoSysteme() const { return m_infoSysteme->text(); }

void FormBasDePage::DefinirInfoSysteme(const QString& texte) { m_infoSysteme->setText(texte); }

void FormBasDePage::RendreHauteur() {
  QWidget* enveloppe = Fenetres::Enveloppe(NomsShell::FormBasDePage::Nom);
  if (!enveloppe || Twips::DepuisPixels(enveloppe->height()) == HauteurTwips) return;
  enveloppe->resize(enveloppe->width(), Twips::VersPixels(HauteurTwips));
  // Retailler is called by name, so renaming it would still compile but stop the new layout.
  if (auto* cadre = dynamic_cast<QObject*>(Fenetres::Cadre())) QMetaObject::invokeMethod(cadre, "Retailler");
}

QRect FormBasDePage::PlaceFenetre() const {
  const QWidget* enveloppe = Fenetres::Enveloppe(NomsShell::FormBasDePage::Nom);
  if (!enveloppe || !enveloppe->isVisible()) return QRect();
  return QRect(enveloppe->mapToGlobal(QPoint(0, 0)), enveloppe->size());
}

QColor FormBasDePage::FondInfoSysteme() const { return Fond(*m_infoSysteme, QPalette::Base); }

void FormBasDePage::AfficherInfo(const QString& texte) {
  if (Principale::EstInstanceAuto()) return;
  m_infoSysteme->setText(texte);
  // repaint draws at once instead of waiting for the event loop, so the notice shows even while
  // the caller is busy.
  m_infoSysteme->repaint();
}

void FormBasDePage::InfoSysteme_Change() {
  // A notice shows whole: a long one in a smaller type (down to 7 points),
  // and, longer still, from its beginning, whole in the field's tip.
  const QString texte = m_infoSysteme->text();
  QFont police = Controles::Police(QStringLiteral("Arial"), 9.75);
  const int place = m_infoSysteme->width() - 6;
  // Each text starts again from 9.75, so a short one after a long one regains full size. Steps of
  // 0.25 reach 7.0 exactly, after eleven at most.
  while (police.pointSizeF() > 7.0 && QFontMetrics(police).horizontalAdvance(texte) > place)
    police.setPointSizeF(police.pointSizeF() - 0.25);
  m_infoSysteme->setFont(police);
  m_infoSysteme->setToolTip(texte);
  m_infoSysteme->setCursorPosition(0);
  Controles::Colorer(m_infoSysteme, QPalette::Base, kSurbrillance);
}

QColor FormBasDePage::CouleurEstompee(const QColor& couleur) {
  // The alpha value plays no part in the match. (255, 153, 17) goes to (255, 153, 51) and so on to
  // white, which starts no pair and is returned unchanged.
  for (const auto& [actuelle, suivante] : kFondu) {
    if (couleur.rgb() == actuelle.rgb()) return suivante;
  }
  return couleur;
}

void FormBasDePage::Timer1_Timer() {
  Estomper(m_fil, QPalette::Window);
  Estomper(m_infoSysteme, QPalette::Base);
}
