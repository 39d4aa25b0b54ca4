#include "shell/FormBasDePage.h"

#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "platform/Twips.h"
#include "shell/FormNewPop.h"
#include "shell/OutilsControles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr qint64 kTailleMaxFil = 10000;
constexpr qint64 kTailleMaxLu = 3000;
constexpr int kIntervallePoll = 2000;
constexpr int kHauteurTwips = 645;
constexpr int kIntervalleFondu = 1000;

const QColor kSurbrillance(255, 153, 17);
const QColor kFondInitial(255, 224, 192);

// The fade, from the highlight to white, one step a tick.
const QColor kFondu[][2] = {
    {QColor(255, 153, 17), QColor(255, 153, 51)},   {QColor(255, 153, 51), QColor(255, 170, 85)},
    {QColor(255, 170, 85), QColor(255, 187, 153)},  {QColor(255, 187, 153), QColor(255, 221, 187)},
    {QColor(255, 221, 187), QColor(255, 238, 221)}, {QColor(255, 238, 221), QColor(255, 255, 255)},
};

// An entry of the feed: "HH:MM II : [recipient > ]text". The sender's
// initials end at the first " : " after the blank of position 6, so that
// initials of one or three letters are read too.
struct Entree {
  QString initiales;
  bool adressee = false;
  QString destinataire;
};

Entree Analyser(const QString& ligne) {
  Entree entree;
  const qsizetype separateur = ligne.indexOf(QStringLiteral(" : "), 6);
  if (separateur < 0) return entree;
  entree.initiales = ligne.mid(6, separateur - 6);
  const qsizetype debut = separateur + 3;
  const qsizetype fleche = ligne.indexOf(u'>');
  // With two-letter initials this is the first ">" beyond position 10.
  if (fleche < separateur + 2) return entree;
  entree.adressee = true;
  entree.destinataire = ligne.mid(debut, qMax<qsizetype>(0, fleche - 1 - debut));
  return entree;
}

QColor Fond(const QWidget& champ, QPalette::ColorRole role) { return champ.palette().color(role); }

void Estomper(QWidget* champ, QPalette::ColorRole role) {
  const QColor actuelle = Fond(*champ, role);
  const QColor suivante = FormBasDePage::CouleurEstompee(actuelle);
  if (suivante != actuelle) Controles::Colorer(champ, role, suivante);
}

}  // namespace

FormBasDePage::FormBasDePage(QWidget* parent)
    : QWidget(parent),
      m_titreInfo(new QLabel(QStringLiteral("Informations système"), this)),
      m_infoSysteme(new QLineEdit(this)),
      m_fil(new QLabel(this)),
      m_timer1(new QTimer(this)) {
  setFixedHeight(Twips::VersPixels(kHauteurTwips));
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
  connect(m_infoSysteme, &QLineEdit::textChanged, this, [this] { InfoSysteme_Change(); });

  m_fil->setObjectName(QStringLiteral("Log"));
  m_fil->setGeometry(Twips::Rectangle(10605, 30, 3960, 495));
  m_fil->setAutoFillBackground(true);
  Controles::Colorer(m_fil, QPalette::Window, Qt::white);

  m_timer1->setInterval(kIntervalleFondu);
  connect(m_timer1, &QTimer::timeout, this, &FormBasDePage::Timer1_Timer);
  m_timer1->start();

  m_rafraichissement = new QTimer(this);
  m_rafraichissement->setInterval(kIntervallePoll);
  connect(m_rafraichissement, &QTimer::timeout, this, &FormBasDePage::Rafraichissement_Timer);
  m_rafraichissement->start();
}

QString FormBasDePage::CheminFil() { return Principale::Chemin + QStringLiteral("/Kestrin.dat"); }

QString FormBasDePage::DateDuFil() {
  const QFileInfo fichier(CheminFil());
  if (!fichier.exists()) return {};
  return fichier.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QColor FormBasDePage::FondFil() const { return Fond(*m_fil, QPalette::Window); }

QString FormBasDePage::DernierFil() const { return m_fil->text(); }

void FormBasDePage::EcrireLog(const QString& texte) {
  QString message = texte;
  message.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
  const QString ligne = Horloge::Maintenant().toString(QStringLiteral("HH:mm")) + u' ' +
                        TraitementChaines::Initiales(Principale::Utilisateur()) + QStringLiteral(" : ") + message;
  const QString fil = CheminFil();
  if (QFileInfo(fil).size() > kTailleMaxFil) QFile::remove(fil);
  if (!Fichiers::EcrireFichier(fil, ligne, 1)) return;
  m_fil->setText(ligne);
  // The bar's own line is no news at the next poll.
  m_dateFil = DateDuFil();
}

void FormBasDePage::Rafraichissement_Timer() {
  m_boutonSurvole = -1;
  if (Principale::EstInstanceAuto() || FondFil().rgb() != QColor(Qt::white).rgb()) return;
  const QString fil = CheminFil();
  if (!QFileInfo::exists(fil)) return;
  const QString date = DateDuFil();
  if (date != m_dateFil) {
    m_dateFil = date;
    const QString contenu = Fichiers::LireFichier(fil);
    const qsizetype fin = contenu.lastIndexOf(QStringLiteral("\r\n"));
    const QString derniere = fin < 0 ? contenu : contenu.mid(fin + 2);
    Controles::Colorer(m_fil, QPalette::Window, kSurbrillance);
    const QStringList entrees = QString(derniere).replace(QStringLiteral("§"), QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
    MontrerEntree(entrees.last());
    if (entrees.last().isEmpty()) return;
  }
  if (QFileInfo(fil).size() > kTailleMaxLu) QFile::remove(fil);
}

void FormBasDePage::MontrerEntree(const QString& entree) {
  m_fil->setText(entree);
  const Entree analyse = Analyser(entree);
  const QString utilisateur = Principale::Utilisateur();
  if (analyse.adressee) {
    if (analyse.destinataire == utilisateur) {
      Fenetres::AuPremierPlan(QStringLiteral("FormTchat"));
    } else if (analyse.initiales != TraitementChaines::Initiales(utilisateur)) {
      m_fil->clear();
    }
    return;
  }
  if (!entree.contains(u'!')) return;
  auto* pop = qobject_cast<FormNewPop*>(Fenetres::Charger(QStringLiteral("FormNewPop")));
  if (pop == nullptr) return;
  pop->Message()->setText(entree);
  Controles::Colorer(pop->Message(), QPalette::WindowText, Qt::white);
}

QString FormBasDePage::InfoSysteme() const { return m_infoSysteme->text(); }

void FormBasDePage::DefinirInfoSysteme(const QString& texte) { m_infoSysteme->setText(texte); }

QColor FormBasDePage::FondInfoSysteme() const { return Fond(*m_infoSysteme, QPalette::Base); }

void FormBasDePage::AfficherInfo(const QString& texte) {
  if (Principale::EstInstanceAuto()) return;
  m_infoSysteme->setText(texte);
  m_infoSysteme->repaint();
}

void FormBasDePage::InfoSysteme_Change() {
  // A notice longer than the field shows its beginning.
  m_infoSysteme->setCursorPosition(0);
  Controles::Colorer(m_infoSysteme, QPalette::Base, kSurbrillance);
}

QColor FormBasDePage::CouleurEstompee(const QColor& couleur) {
  for (const auto& [actuelle, suivante] : kFondu) {
    if (couleur.rgb() == actuelle.rgb()) return suivante;
  }
  return couleur;
}

void FormBasDePage::Timer1_Timer() {
  Estomper(m_fil, QPalette::Window);
  Estomper(m_infoSysteme, QPalette::Base);
}
