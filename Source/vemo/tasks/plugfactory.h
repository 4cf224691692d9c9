// CPlugFactory<Key, Base>: the maker types of a family of classes made by
// key (the task classes, made by type name). A maker's Create returns a new
// object that the caller owns. RegisterMaker<T> is what a class's source file
// defines as one static object to enter its maker under its key before main
// runs; each family defines Register, the operation that enters the maker
// (the task family's lives with the task factory, see taskfactory.h).
#pragma once

namespace vemo {

template <class Key, class Base>
class CPlugFactory {
 public:
  class CGenericMaker {
   public:
    virtual ~CGenericMaker() = default;
    virtual Base* Create() = 0;
  };

  template <class T>
  class CTemplateMaker : public CGenericMaker {
   public:
    Base* Create() override { return new T; }
  };

  template <class T>
  class RegisterMaker {
   public:
    explicit RegisterMaker(const Key& key) { Register(key, new CTemplateMaker<T>); }
  };

  // A new CTemplateMaker<T>, for tables of makers.
  template <class T>
  static CGenericMaker* NewMaker() {
    return new CTemplateMaker<T>;
  }

  // Enters `maker` under `key`; takes it over (a maker that is not entered
  // because the key is taken is deleted).
  static void Register(const Key& key, CGenericMaker* maker);
};

}  // namespace vemo
