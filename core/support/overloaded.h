#pragma once
// One visitor made of several lambdas, one for each alternative of a std::variant:
// std::visit(tavolin::Overloaded{[](const A&) {...}, [](const B&) {...}}, value).

namespace tavolin {

template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
// Spelt out for compilers that deduce no aggregate's arguments (clang before 17).
template <class... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

}  // namespace tavolin
