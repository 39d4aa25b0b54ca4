#include "core/Fenetres.h"

#include <QApplication>
#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QWidget>

namespace Fenetres {

namespace {

struct Registre {
  QHash<QString, Fabrique> fabriques;
  QHash<QString, QPointer<QWidget>> instances;
  QHash<QString, QPointer<QWidget>> enveloppes;
  CadreEcrans* cadre = nullptr;
};

Registre& Le() {
  static Registre registre;
  return registre;
}

QByteArray NomMethode(const char* signature) {
  QByteArray nom(signature);
  const int parenthese = nom.indexOf('(');
  return parenthese >= 0 ? nom.left(parenthese) : nom;
}

}  // namespace

void Enregistrer(const QString& nom, Fabrique fabrique) { Le().fabriques.insert(nom, std::move(fabrique)); }

bool EstEnregistree(const QString& nom) { return Le().fabriques.contains(nom); }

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
  // their object name.
  const QWidgetList fenetres = QApplication::topLevelWidgets();
  return std::any_of(fenetres.begin(), fenetres.end(),
                     [&](QWidget* fenetre) { return fenetre->objectName() == nom && fenetre->isVisible(); });
}

QWidget* Charger(const QString& nom) {
  if (QWidget* fenetre = Instance(nom)) return fenetre;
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

QWidget* AuPremierPlan(const QString& nom) {
  QWidget* fenetre = Charger(nom);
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

void Decharger(const QString& nom) {
  QWidget* fenetre = Instance(nom);
  QWidget* enveloppe = fenetre ? Enveloppe(nom) : nullptr;
  Le().instances.remove(nom);
  Le().enveloppes.remove(nom);
  if (!fenetre) return;
  // The screen may delete itself on closing; deleting its child window
  // deletes the screen it holds.
  const QPointer<QWidget> aDetruire(enveloppe);
  fenetre->close();
  delete aDetruire.data();
}

void DechargerTout() {
  const QStringList noms = Le().instances.keys();
  for (const QString& nom : noms) Decharger(nom);
}

bool Appeler(const QString& nom, const char* methode, const QVariant& a, const QVariant& b) {
  QWidget* fenetre = Instance(nom);
  if (!fenetre) return false;
  const QByteArray cherche = NomMethode(methode);
  const QMetaObject* meta = fenetre->metaObject();
  int nombreArguments = 0;
  if (a.isValid()) ++nombreArguments;
  if (b.isValid()) ++nombreArguments;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    const QMetaMethod m = meta->method(i);
    if (m.name() != cherche || m.parameterCount() != nombreArguments) continue;
    QVariant arguments[2] = {a, b};
    for (int k = 0; k < nombreArguments; ++k) {
      if (!arguments[k].convert(QMetaType(m.parameterType(k)))) return false;
    }
    switch (nombreArguments) {
      case 0:
        return m.invoke(fenetre, Qt::DirectConnection);
      case 1:
        return m.invoke(fenetre, Qt::DirectConnection,
                        QGenericArgument(arguments[0].typeName(), arguments[0].constData()));
      default:
        return m.invoke(fenetre, Qt::DirectConnection,
                        QGenericArgument(arguments[0].typeName(), arguments[0].constData()),
                        QGenericArgument(arguments[1].typeName(), arguments[1].constData()));
    }
  }
  return false;
}

void Reinitialiser() {
  DechargerTout();
  Le().fabriques.clear();
}

}  // namespace Fenetres
