#include "core/Fenetres.h"

#include "core/Droits.h"
#include "core/Ecrans.h"
#include "core/Logs.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"

#include <QApplication>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace Fenetres {

namespace {

struct Registre {
  QHash<QString, Fabrique> fabriques;
  QHash<QString, QPointer<QWidget>> instances;
  QHash<QString, QPointer<QWidget>> enveloppes;
  QHash<QString, Droit> droits;
  CadreEcrans* cadre = nullptr;
};

Registre& Le() {
  static Registre registre;
  return registre;
}

}  // namespace

namespace {

// What the code without widgets reaches of the screens goes through here.
class RegistreFenetres : public Ecrans::Registre {
 public:
  bool EstChargee(const QString& nom) override { return Fenetres::EstChargee(nom); }
  bool FormChargee(const QString& nom) override { return Fenetres::FormChargee(nom); }
  bool Appeler(const QString& nom, const char* methode, const QVariant& a, const QVariant& b) override {
    return Fenetres::Appeler(nom, methode, a, b);
  }
  void Montrer(const QString& nom) override {
    if (QWidget* fenetre = Charger(nom)) fenetre->show();
  }
  void Cacher(const QString& nom) override {
    if (QWidget* fenetre = Instance(nom)) fenetre->hide();
  }
  void Decharger(const QString& nom) override { Fenetres::Decharger(nom); }
};

void InstallerRegistre() {
  static RegistreFenetres registre;
  Ecrans::Installer(&registre);
}

// Installed as soon as the program holds the registry.
[[maybe_unused]] const bool kRegistreInstalle = (InstallerRegistre(), true);

}  // namespace

void Enregistrer(const QString& nom, Fabrique fabrique) {
  InstallerRegistre();
  Le().fabriques.insert(nom, std::move(fabrique));
}

bool EstEnregistree(const QString& nom) { return Le().fabriques.contains(nom); }

void ExigerDroit(const QString& nom, Droit droit) { Le().droits.insert(nom, droit); }

bool Admise(const QString& nom) {
  const auto droit = Le().droits.constFind(nom);
  if (droit == Le().droits.cend() || Habilitation(droit.value())) return true;
  AfficherMessage(kRefusAcces, 0);
  return false;
}

QWidget* Instance(const QString& nom) {
  auto it = Le().instances.find(nom);
  if (it == Le().instances.end()) return nullptr;
  if (it.value().isNull()) {
    Le().instances.erase(it);
    return nullptr;
  }
  return it.value().data();
}

bool EstChargee(const QString& nom) { return Instance(nom) != nullptr; }

QWidget* Enveloppe(const QString& nom) {
  QWidget* fenetre = Instance(nom);
  if (!fenetre) return nullptr;
  QWidget* enveloppe = Le().enveloppes.value(nom);
  return enveloppe ? enveloppe : fenetre;
}

void DefinirCadre(CadreEcrans* cadre) { Le().cadre = cadre; }

CadreEcrans* Cadre() { return Le().cadre; }

bool FormChargee(const QString& nom) {
  if (QWidget* fenetre = Instance(nom)) return fenetre->isVisible();
  // Windows made outside the registry, such as each message box, answer by
  // their object name. Only the windows on screen are looked at: the list of
  // top-level widgets walks every widget of the program, milliseconds once
  // many screens are loaded, and the company list asks at each rebuild.
  const QWindowList fenetres = QGuiApplication::topLevelWindows();
  return std::any_of(fenetres.begin(), fenetres.end(), [&](QWindow* fenetre) {
    if (!fenetre->isVisible()) return false;
    const QWidget* widget = QWidget::find(fenetre->winId());
    return widget && widget->isWindow() && widget->objectName() == nom && widget->isVisible();
  });
}

namespace {

// Makes the screen from its factory, in its frame when it has one.
QWidget* Creer(const QString& nom) {
  const auto fabrique = Le().fabriques.value(nom);
  if (!fabrique) return nullptr;
  QWidget* fenetre = fabrique();
  if (!fenetre) return nullptr;
  fenetre->setObjectName(nom);
  Le().instances.insert(nom, fenetre);
  Le().enveloppes.remove(nom);
  if (CadreEcrans* cadre = Le().cadre; cadre && cadre->Heberge(nom)) {
    Le().enveloppes.insert(nom, cadre->Accueillir(nom, fenetre));
  }
  return fenetre;
}

}  // namespace

QWidget* Charger(const QString& nom) {
  if (QWidget* fenetre = Instance(nom)) return fenetre;
  if (!Admise(nom)) return nullptr;
  return Creer(nom);
}

QWidget* AuPremierPlan(const QString& nom) {
  // Asked each time: the rights may have changed since the screen loaded.
  if (!Admise(nom)) return nullptr;
  QWidget* fenetre = Instance(nom);
  if (!fenetre) fenetre = Creer(nom);
  if (!fenetre) return nullptr;
  fenetre->show();
  QWidget* enveloppe = Enveloppe(nom);
  if (enveloppe != fenetre && Le().cadre) {
    enveloppe->show();
    Le().cadre->Avancer(enveloppe);
    return fenetre;
  }
  fenetre->raise();
  fenetre->activateWindow();
  return fenetre;
}

void CadreEcrans::CadreDevantTout(QWidget* enveloppe) {
  enveloppe->window()->raise();
  enveloppe->window()->activateWindow();
}

QWidget* DevantTout(const QString& nom) {
  // A screen of its own window is raised and activated by AuPremierPlan; a
  // screen of the frame is placed above the frame's other screens there,
  // and the frame's window comes in front here.
  QWidget* fenetre = AuPremierPlan(nom);
  QWidget* enveloppe = fenetre ? Enveloppe(nom) : nullptr;
  if (enveloppe && enveloppe != fenetre && Le().cadre) Le().cadre->CadreDevantTout(enveloppe);
  return fenetre;
}

void Decharger(const QString& nom) {
  QWidget* fenetre = Instance(nom);
  QWidget* enveloppe = fenetre ? Enveloppe(nom) : nullptr;
  Le().instances.remove(nom);
  Le().enveloppes.remove(nom);
  if (!fenetre) return;
  // A screen mostly unloads itself from one of its own handlers (a click on
  // its icon, its menu's action), and Qt is still delivering that event to it
  // and to the clicked control: the window is hidden now and deleted once
  // control is back in the event loop. It is already out of the registry, so
  // a load asked for meanwhile makes a fresh instance. The screen may delete
  // itself on closing; deleting its child window deletes the screen it holds.
  // One of its handlers may also be waiting for the answer to a question it
  // asked (the user closed the screen meanwhile): the deletion then waits
  // for the question to end, so that the handler goes on over a living,
  // hidden screen and control goes back to the event loop before it goes.
  const QPointer<QWidget> aDetruire(enveloppe);
  fenetre->close();
  MiroirBoites::Delier(fenetre);
  if (aDetruire.isNull()) return;
  aDetruire->hide();
  ApresLesQuestions([aDetruire] {
    if (!aDetruire.isNull()) aDetruire->deleteLater();
  });
}

void DechargerTout() {
  const QStringList noms = Le().instances.keys();
  for (const QString& nom : noms) Decharger(nom);
}

namespace {

// The method of that signature, or of that bare name taking that many
// arguments; -1 when there is none.
int IndexMethode(const QMetaObject* meta, const char* methode, int nombreArguments) {
  const QByteArray demande(methode);
  if (demande.contains('(')) return meta->indexOfMethod(QMetaObject::normalizedSignature(methode).constData());
  for (int i = 0; i < meta->methodCount(); ++i) {
    const QMetaMethod m = meta->method(i);
    if (m.name() == demande && m.parameterCount() == nombreArguments) return i;
  }
  return -1;
}

bool Invoquer(QObject* ecran, const QMetaMethod& m, QVariant a, QVariant b, QVariant c) {
  QVariant arguments[3] = {std::move(a), std::move(b), std::move(c)};
  const int nombre = m.parameterCount();
  for (int k = 0; k < nombre; ++k) {
    if (!arguments[k].convert(QMetaType(m.parameterType(k)))) return false;
  }
  switch (nombre) {
    case 0:
      return m.invoke(ecran, Qt::DirectConnection);
    case 1:
      return m.invoke(ecran, Qt::DirectConnection, QGenericArgument(arguments[0].typeName(), arguments[0].constData()));
    case 2:
      return m.invoke(ecran, Qt::DirectConnection, QGenericArgument(arguments[0].typeName(), arguments[0].constData()),
                      QGenericArgument(arguments[1].typeName(), arguments[1].constData()));
    default:
      return m.invoke(ecran, Qt::DirectConnection, QGenericArgument(arguments[0].typeName(), arguments[0].constData()),
                      QGenericArgument(arguments[1].typeName(), arguments[1].constData()),
                      QGenericArgument(arguments[2].typeName(), arguments[2].constData()));
  }
}

}  // namespace

void SignalerAbsent(const QString& ecran, const QString& nom, const QString& genre) {
  Logs::LogErreur(QStringLiteral("Fenetres.Appeler"), 0, ecran + QStringLiteral(" n'offre pas ") + genre + u' ' + nom);
}

bool OffreMethode(const QObject* ecran, const char* methode) {
  return ecran && ecran->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(methode).constData()) >= 0;
}

bool OffrePropriete(const QObject* ecran, const char* propriete) {
  return ecran && ecran->property(propriete).isValid();
}

bool OffreBoite(const QObject* ecran, const char* boite) {
  return ecran && (ecran->findChild<QObject*>(QString::fromUtf8(boite)) || OffrePropriete(ecran, boite));
}

bool Appeler(const QString& nom, const char* methode, const QVariant& a, const QVariant& b, const QVariant& c) {
  QWidget* fenetre = Instance(nom);
  if (!fenetre) return false;
  const int nombreArguments = c.isValid() ? 3 : (b.isValid() ? 2 : (a.isValid() ? 1 : 0));
  const QMetaObject* meta = fenetre->metaObject();
  const int index = IndexMethode(meta, methode, nombreArguments);
  if (index < 0 || meta->method(index).parameterCount() != nombreArguments) {
    SignalerAbsent(nom, QString::fromUtf8(methode), QStringLiteral("la méthode"));
    return false;
  }
  if (Invoquer(fenetre, meta->method(index), a, b, c)) return true;
  SignalerAbsent(nom, QString::fromUtf8(methode), QStringLiteral("l'appel avec ces arguments de"));
  return false;
}

QVariant Demander(const QString& nom, const char* methode) {
  QWidget* fenetre = Instance(nom);
  if (!fenetre) return QVariant();
  const QMetaObject* meta = fenetre->metaObject();
  const int index = IndexMethode(meta, methode, 0);
  const QMetaMethod m = index >= 0 ? meta->method(index) : QMetaMethod();
  if (!m.isValid() || m.parameterCount() != 0 || m.returnType() == QMetaType::Void) {
    SignalerAbsent(nom, QString::fromUtf8(methode), QStringLiteral("la méthode"));
    return QVariant();
  }
  QVariant retour(m.returnMetaType());
  if (!m.invoke(fenetre, Qt::DirectConnection, QGenericReturnArgument(m.returnMetaType().name(), retour.data()))) return QVariant();
  return retour;
}

QVariant LirePropriete(const QObject* ecran, const char* propriete) {
  if (!ecran) return QVariant();
  const QVariant valeur = ecran->property(propriete);
  if (!valeur.isValid()) SignalerAbsent(ecran->objectName(), QString::fromUtf8(propriete), QStringLiteral("la propriété"));
  return valeur;
}

bool EcrirePropriete(QObject* ecran, const char* propriete, const QVariant& valeur) {
  if (!ecran) return false;
  if (!OffrePropriete(ecran, propriete)) {
    SignalerAbsent(ecran->objectName(), QString::fromUtf8(propriete), QStringLiteral("la propriété"));
    return false;
  }
  ecran->setProperty(propriete, valeur);
  return true;
}

QVariant LirePropriete(const QString& nom, const char* propriete) { return LirePropriete(Instance(nom), propriete); }

bool EcrirePropriete(const QString& nom, const char* propriete, const QVariant& valeur) {
  return EcrirePropriete(Instance(nom), propriete, valeur);
}

void Reinitialiser() {
  DechargerTout();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Le().fabriques.clear();
  Le().droits.clear();
}

}  // namespace Fenetres
