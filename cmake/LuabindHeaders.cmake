# The binding library registers each function through a registry reference for the function and one for the table
# it goes in, both dropped at once: thousands of them for each panel's states. Everything builds against copies of
# three of its headers whose registrations hand the new function object to add_overload_on_stack
# (cmake/luabind/function.cpp) instead, which files it from the stack with the same table reads and writes.
set(luabind_patched_dir ${generated_dir}/luabind_patched)

# Copies luabind/<header> with each text named by an odd argument replaced by the text named by the next one.
function(nuvra_patch_luabind_header header)
    set(source ${NUVRA_DEPS_DIR}/luabind/luabind/${header})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    set(names ${ARGN})
    while(names)
        list(POP_FRONT names old new)
        string(FIND "${text}" "${${old}}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "luabind/${header} no longer holds the text that ${old} expects")
        endif()
        string(REPLACE "${${old}}" "${${new}}" text "${text}")
    endwhile()

    set(copy ${luabind_patched_dir}/luabind/${header})
    set(old_copy)
    if(EXISTS ${copy})
        file(READ ${copy} old_copy)
    endif()
    if(NOT old_copy STREQUAL text)
        file(WRITE ${copy} "${text}")
    endif()
endfunction()

set(luabind_memfun_registration [=[                object fn = make_function(
                    L, f, deduce_signature(f, static_cast<Class*>(0)), policies);

                add_overload(
                    object(from_stack(L, -1))
                  , name
                  , fn
                );]=])
set(luabind_memfun_registration_on_stack [=[                add_overload_on_stack(L, name, new_function_object(
                    f, deduce_signature(f, static_cast<Class*>(0)), policies));]=])
set(luabind_constructor_registration [=[                object fn = make_function(
                    L
                  , construct<Class, pointer, Signature>(), Signature()
                  , policies
                );

                add_overload(
                    object(from_stack(L, -1))
                  , "__init"
                  , fn
                );]=])
set(luabind_constructor_registration_on_stack [=[                add_overload_on_stack(L, "__init", new_function_object(
                    construct<Class, pointer, Signature>(), Signature(), policies));]=])
nuvra_patch_luabind_header(class.hpp
    luabind_memfun_registration luabind_memfun_registration_on_stack
    luabind_constructor_registration luabind_constructor_registration_on_stack)

set(luabind_function_registration [=[          object fn = make_function(L, f, deduce_signature(f), policies);

          add_overload(
              object(from_stack(L, -1))
            , name
            , fn
          );]=])
set(luabind_function_registration_on_stack [=[          add_overload_on_stack(L, name, new_function_object(f, deduce_signature(f), policies));]=])
nuvra_patch_luabind_header(function.hpp luabind_function_registration luabind_function_registration_on_stack)

set(luabind_add_overload [=[  LUABIND_API void add_overload(object const&, char const*, object const&);
]=])
set(luabind_add_overload_on_stack [=[  LUABIND_API void add_overload(object const&, char const*, object const&);

  // Makes the function of impl and files it in the table on top of the stack, as add_overload does.
  LUABIND_API void add_overload_on_stack(lua_State*, char const*, function_object* impl);

  template <class F, class Signature, class Policies>
  function_object* new_function_object(F f, Signature, Policies const&)
  {
      return new function_object_impl<F, Signature, Policies>(f, Policies());
  }
]=])
nuvra_patch_luabind_header(make_function.hpp luabind_add_overload luabind_add_overload_on_stack)
