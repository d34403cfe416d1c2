// Exceptions of the dez.ada.vivu.lang module and the other small modules the suite meets.
#pragma once

#include "dez/ada/vivu/uno/Any.hxx"

namespace dez::ada::vivu::lang {

using uno::Exception;
using uno::RuntimeException;

class IllegalArgumentException : public Exception {
public:
    IllegalArgumentException() = default;
    IllegalArgumentException(const ::rtl::OUString& message, const uno::Reference<uno::XInterface>& context = {},
                             sal_Int16 argumentPosition = 0)
        : Exception(message, context), ArgumentPosition(argumentPosition) {}
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.lang.IllegalArgumentException")
    sal_Int16 ArgumentPosition = 0;
};

class WrappedTargetException : public Exception {
public:
    WrappedTargetException() = default;
    WrappedTargetException(const ::rtl::OUString& message, const uno::Reference<uno::XInterface>& context = {},
                           const uno::Any& target = uno::Any())
        : Exception(message, context), TargetException(target) {}
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.lang.WrappedTargetException")
    uno::Any TargetException;
};

class WrappedTargetRuntimeException : public RuntimeException {
public:
    WrappedTargetRuntimeException() = default;
    WrappedTargetRuntimeException(const ::rtl::OUString& message, const uno::Reference<uno::XInterface>& context = {},
                                  const uno::Any& target = uno::Any())
        : RuntimeException(message, context), TargetException(target) {}
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.lang.WrappedTargetRuntimeException")
    uno::Any TargetException;
};

SUITE_UNO_EXCEPTION(DisposedException, RuntimeException, "dez.ada.vivu.lang.DisposedException")
SUITE_UNO_EXCEPTION(ServiceNotRegisteredException, Exception, "dez.ada.vivu.lang.ServiceNotRegisteredException")
SUITE_UNO_EXCEPTION(IndexOutOfBoundsException, Exception, "dez.ada.vivu.lang.IndexOutOfBoundsException")

}  // namespace dez::ada::vivu::lang

namespace dez::ada::vivu::container {
SUITE_UNO_EXCEPTION(NoSuchElementException, uno::Exception, "dez.ada.vivu.container.NoSuchElementException")
SUITE_UNO_EXCEPTION(ElementExistException, uno::Exception, "dez.ada.vivu.container.ElementExistException")
}  // namespace dez::ada::vivu::container

namespace dez::ada::vivu::beans {
SUITE_UNO_EXCEPTION(UnknownPropertyException, uno::Exception, "dez.ada.vivu.beans.UnknownPropertyException")
SUITE_UNO_EXCEPTION(PropertyVetoException, uno::Exception, "dez.ada.vivu.beans.PropertyVetoException")
}  // namespace dez::ada::vivu::beans

namespace dez::ada::vivu::io {
SUITE_UNO_EXCEPTION(IOException, uno::Exception, "dez.ada.vivu.io.IOException")
}

namespace dez::ada::vivu::util {
SUITE_UNO_EXCEPTION(CloseVetoException, uno::Exception, "dez.ada.vivu.util.CloseVetoException")
}

namespace dez::ada::vivu::frame {
SUITE_UNO_EXCEPTION(TerminationVetoException, uno::Exception, "dez.ada.vivu.frame.TerminationVetoException")
}

namespace dez::ada::vivu::loader {
SUITE_UNO_EXCEPTION(CannotActivateFactoryException, uno::Exception, "dez.ada.vivu.loader.CannotActivateFactoryException")
}

namespace dez::ada::vivu::registry {
SUITE_UNO_EXCEPTION(InvalidRegistryException, uno::Exception, "dez.ada.vivu.registry.InvalidRegistryException")
}

// The configuration service reports its start-up problems with these.
namespace dez::ada::vivu::configuration {
class CannotLoadConfigurationException : public uno::Exception {
public:
    using uno::Exception::Exception;
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.configuration.CannotLoadConfigurationException")
};
class InvalidBootstrapFileException : public CannotLoadConfigurationException {
public:
    InvalidBootstrapFileException() = default;
    InvalidBootstrapFileException(const ::rtl::OUString& message, const uno::Reference<uno::XInterface>& context = {},
                                  const ::rtl::OUString& bootstrapFileURL = {})
        : CannotLoadConfigurationException(message, context), BootstrapFileURL(bootstrapFileURL) {}
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.configuration.InvalidBootstrapFileException")
    ::rtl::OUString BootstrapFileURL;
};
class MissingBootstrapFileException : public InvalidBootstrapFileException {
public:
    using InvalidBootstrapFileException::InvalidBootstrapFileException;
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.configuration.MissingBootstrapFileException")
};
class InstallationIncompleteException : public CannotLoadConfigurationException {
public:
    using CannotLoadConfigurationException::CannotLoadConfigurationException;
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.configuration.InstallationIncompleteException")
};
}  // namespace dez::ada::vivu::configuration

namespace dez::ada::vivu::configuration::backend {
SUITE_UNO_EXCEPTION(BackendSetupException, lang::WrappedTargetException, "dez.ada.vivu.configuration.backend.BackendSetupException")
SUITE_UNO_EXCEPTION(BackendAccessException, lang::WrappedTargetException, "dez.ada.vivu.configuration.backend.BackendAccessException")
SUITE_UNO_EXCEPTION(CannotConnectException, BackendSetupException, "dez.ada.vivu.configuration.backend.CannotConnectException")
SUITE_UNO_EXCEPTION(AuthenticationFailedException, BackendSetupException, "dez.ada.vivu.configuration.backend.AuthenticationFailedException")
SUITE_UNO_EXCEPTION(InvalidAuthenticationMechanismException, BackendSetupException, "dez.ada.vivu.configuration.backend.InvalidAuthenticationMechanismException")
SUITE_UNO_EXCEPTION(InsufficientAccessRightsException, BackendAccessException, "dez.ada.vivu.configuration.backend.InsufficientAccessRightsException")
}  // namespace dez::ada::vivu::configuration::backend

// The Java access reports these to the interaction handler.
namespace dez::ada::vivu::java {
SUITE_UNO_EXCEPTION(JavaInitializationException, uno::DeploymentException, "dez.ada.vivu.java.JavaInitializationException")
SUITE_UNO_EXCEPTION(JavaNotConfiguredException, JavaInitializationException, "dez.ada.vivu.java.JavaNotConfiguredException")
SUITE_UNO_EXCEPTION(JavaDisabledException, JavaInitializationException, "dez.ada.vivu.java.JavaDisabledException")
// `RuntimeLocation`: the file URL where the configured runtime should be and is not.
class MissingJavaRuntimeException : public JavaInitializationException {
public:
    MissingJavaRuntimeException() = default;
    MissingJavaRuntimeException(const ::rtl::OUString& message, const uno::Reference<uno::XInterface>& context = {},
                                const ::rtl::OUString& runtimeLocation = {})
        : JavaInitializationException(message, context), RuntimeLocation(runtimeLocation) {}
    SUITE_UNO_TYPE(TypeClass_EXCEPTION, "dez.ada.vivu.java.MissingJavaRuntimeException")
    ::rtl::OUString RuntimeLocation;
};
SUITE_UNO_EXCEPTION(JavaVMCreationFailureException, JavaInitializationException, "dez.ada.vivu.java.JavaVMCreationFailureException")
}  // namespace dez::ada::vivu::java
