#include "shell/FormBasDePage.h"

#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr qint64 kTailleMaxFil = 10000;
}

FormBasDePage::FormBasDePage(QWidget* parent)
    : QWidget(parent), m_infoSysteme(new QLineEdit(this)), m_fil(new QLabel(this)) {
  m_infoSysteme->setObjectName(QStringLiteral("InfoSysteme"));
  m_infoSysteme->setReadOnly(true);
  m_infoSysteme->setFrame(false);
  auto* disposition = new QHBoxLayout(this);
  disposition->setContentsMargins(4, 2, 4, 2);
  disposition->addWidget(m_infoSysteme, 1);
  disposition->addWidget(m_fil, 1);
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

void FormBasDePage::AfficherInfo(const QString& texte) {
  if (Principale::EstInstanceAuto()) return;
  m_infoSysteme->setText(texte);
  m_infoSysteme->repaint();
}
