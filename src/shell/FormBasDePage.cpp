#include "shell/FormBasDePage.h"

#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"
#include "platform/Twips.h"
#include "shell/OutilsControles.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr qint64 kTailleMaxFil = 10000;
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
}

QString FormBasDePage::DernierFil() const { return m_fil->text(); }

void FormBasDePage::EcrireLog(const QString& texte) {
  const QString ligne = Horloge::Maintenant().toString(QStringLiteral("HH:mm")) + u' ' +
                        TraitementChaines::Initiales(Principale::Utilisateur()) + QStringLiteral(" : ") + texte;
  const QString fil = Principale::Chemin + QStringLiteral("/Kestrin.dat");
  if (QFileInfo(fil).size() > kTailleMaxFil) QFile::remove(fil);
  Fichiers::EcrireFichier(fil, ligne, 1);
  m_fil->setText(ligne);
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
